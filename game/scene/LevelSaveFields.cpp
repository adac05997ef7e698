/*
 * Rows of a level's save table: the factories fill in just the members their kind uses, and
 * writing and reading each switch on that kind. Writing pushes the live value onto the GameScene's
 * queue without its name, so only the order of rows ties a saved value to its field. Reading goes
 * through LevelSaveReader, which judges the value first; a fit check, if the row has one, is asked
 * only about values the reader took. Rows hold pointers and spans, so what they refer to must
 * outlive them.
 */
#include "game/scene/LevelSaveFields.h"

#include "game/scene/GameScene.h"
#include "game/scene/LevelSaveReader.h"

#include <algorithm>
#include <utility>

LevelSaveField LevelSaveField::Int(const char* what, int& value, int low, int high) {
    LevelSaveField field(Kind::Int, what);
    field.m_int = &value;
    field.m_low = low;
    field.m_high = high;
    return field;
}

LevelSaveField LevelSaveField::Int(const char* what, int& value, int low, int high, int reset) {
    LevelSaveField field = Int(what, value, low, high);
    // m_reset is optional so that a reset of 0 differs from having none; ReadInt picks the
    // reader's overload by it.
    field.m_reset = reset;
    return field;
}

LevelSaveField LevelSaveField::OneOf(const char* what, int& value, std::initializer_list<int> allowed) {
    LevelSaveField field(Kind::OneOf, what);
    field.m_int = &value;
    // Copied into a vector, because the array behind an initializer_list is gone once the caller's
    // expression ends.
    field.m_allowed = allowed;
    return field;
}

LevelSaveField LevelSaveField::OneOf(const char* what, int& value, std::initializer_list<int> allowed, int reset) {
    LevelSaveField field = OneOf(what, value, allowed);
    field.m_reset = reset;
    return field;
}

LevelSaveField LevelSaveField::Bool(const char* what, bool& value) {
    LevelSaveField field(Kind::Bool, what);
    field.m_bool = &value;
    return field;
}

LevelSaveField LevelSaveField::Unchecked(int& value) {
    LevelSaveField field(Kind::Unchecked, "spare value");
    field.m_int = &value;
    return field;
}

LevelSaveField LevelSaveField::Spare(int written) {
    LevelSaveField field(Kind::Spare, "spare value");
    // For this kind m_low is the value to write, not a limit.
    field.m_low = written;
    return field;
}

LevelSaveField LevelSaveField::SpareFlag(const char* what) {
    return LevelSaveField(Kind::SpareFlag, what);
}

LevelSaveField LevelSaveField::Float(const char* what, float& value, float low, float high) {
    LevelSaveField field(Kind::Float, what);
    field.m_float = &value;
    field.m_floatLow = low;
    field.m_floatHigh = high;
    return field;
}

LevelSaveField LevelSaveField::Ints(const char* what, std::span<int> values, int low, int high) {
    LevelSaveField field(Kind::Ints, what);
    // The span's size sets how many entries are written and how many are asked for on reading.
    field.m_ints = values;
    field.m_low = low;
    field.m_high = high;
    return field;
}

LevelSaveField LevelSaveField::Bools(const char* what, std::span<std::uint8_t> values) {
    LevelSaveField field(Kind::Bools, what);
    field.m_flags = values;
    return field;
}

LevelSaveField LevelSaveField::List(const char* what, std::vector<int>& values, std::size_t maxLength, int low,
                                    int high) {
    LevelSaveField field(Kind::List, what);
    field.m_list = &values;
    field.m_maxLength = maxLength;
    field.m_low = low;
    field.m_high = high;
    return field;
}

// Both functions must be callable: Write and Take call them untested, and an empty std::function
// throws. The name is empty because the row itself reports nothing for a part.
LevelSaveField LevelSaveField::Part(std::function<void(GameScene&)> write, std::function<void(LevelSaveReader&)> read) {
    LevelSaveField field(Kind::Part, "");
    field.m_writePart = std::move(write);
    field.m_readPart = std::move(read);
    return field;
}

LevelSaveField LevelSaveField::Check(std::function<void(LevelSaveReader&)> check) {
    // The empty writer is needed, since Write calls it whatever the row is for.
    return Part([](GameScene&) {}, std::move(check));
}

// Works on a temporary row and returns a reference to it, so the row must be moved into the table
// within the same expression. ReadInt, ReadBool and ReadInts consult the check through Refused.
LevelSaveField&& LevelSaveField::Fits(std::function<bool(int)> fits) && {
    m_fits = std::move(fits);
    return std::move(*this);
}

// Several rows may share one flag.
LevelSaveField&& LevelSaveField::Into(bool& whole) && {
    m_whole = &whole;
    return std::move(*this);
}

void LevelSaveField::Write(GameScene& level) const {
    switch (m_kind) {
    case Kind::Int:
    case Kind::OneOf:
    case Kind::Unchecked:
        level.PushSaveInt(*m_int);
        break;
    case Kind::Bool:
        level.PushSaveInt(*m_bool ? 1 : 0);
        break;
    case Kind::Spare:
        level.PushSaveInt(m_low);
        break;
    case Kind::SpareFlag:
        level.PushSaveInt(0);
        break;
    case Kind::Float:
        level.PushSaveFloat(*m_float);
        break;
    case Kind::Ints:
        level.PushSaveIntArray(m_ints.data(), static_cast<int>(m_ints.size()));
        break;
    case Kind::Bools:
        level.PushSaveBoolArray(m_flags.data(), static_cast<int>(m_flags.size()));
        break;
    case Kind::List:
        level.PushSaveIntVector(m_list);
        break;
    case Kind::Part:
        m_writePart(level);
        break;
    }
}

// Only ever clears the flag. With three rows on one flag and the second not taken, it stays false
// even though the third is taken.
void LevelSaveField::Read(LevelSaveReader& read) const {
    if (!Take(read) && m_whole)
        *m_whole = false;
}

bool LevelSaveField::Take(LevelSaveReader& read) const {
    switch (m_kind) {
    case Kind::Int:
    case Kind::OneOf:
        return ReadInt(read);
    case Kind::Unchecked:
        read.Unchecked(*m_int);
        return true;
    case Kind::Bool:
        return ReadBool(read);
    case Kind::Spare: {
        // Read into a local and dropped: the read is still needed to move past the value, or the
        // rows after it would get the wrong ones.
        int spare = m_low;
        read.Unchecked(spare);
        return true;
    }
    case Kind::SpareFlag: {
        bool spare = false;
        // Unlike Spare, this can fail and so clear the flag given to Into.
        return read.Bool(m_what, spare);
    }
    case Kind::Float:
        return read.Float(m_what, *m_float, m_floatLow, m_floatHigh);
    case Kind::Ints:
        return ReadInts(read);
    case Kind::Bools:
        return read.Bools(m_what, m_flags.data(), static_cast<int>(m_flags.size()));
    case Kind::List:
        return read.List(m_what, *m_list, m_maxLength, m_low, m_high);
    case Kind::Part:
        // Counts as taken whatever the function finds, so a part that belongs to a whole must
        // clear the flag itself.
        m_readPart(read);
        return true;
    }
    return true;
}

// A row without a check refuses nothing. A refusal also issues the warning, so ask once for each
// value, and only for one the reader took.
bool LevelSaveField::Refused(LevelSaveReader& read, int value) const {
    if (!m_fits || m_fits(value))
        return false;
    read.Reject(m_what, value);
    return true;
}

bool LevelSaveField::ReadInt(LevelSaveReader& read) const {
    // Starts from the present value and works on a copy, so the level's field is assigned once,
    // after every check.
    int saved = *m_int;
    bool taken = false;
    if (m_kind == Kind::OneOf)
        taken = m_reset ? read.OneOf(m_what, saved, m_allowed, *m_reset) : read.OneOf(m_what, saved, m_allowed);
    else
        taken = m_reset ? read.Int(m_what, saved, m_low, m_high, *m_reset) : read.Int(m_what, saved, m_low, m_high);
    // A value the reader turned down skips the fit check and gets no second warning. Example:
    // range 0 to 5, field 3, saved 4 refused by the check: the field becomes 0 with a reset of 0
    // and stays 3 without one.
    if (taken && Refused(read, saved)) {
        saved = m_reset.value_or(*m_int);
        taken = false;
    }
    *m_int = saved;
    return taken;
}

bool LevelSaveField::ReadBool(LevelSaveReader& read) const {
    bool flag = *m_bool;
    bool taken = read.Bool(m_what, flag);
    if (taken && Refused(read, flag ? 1 : 0)) {
        // A refused flag becomes false even if it was true before the load.
        flag = false;
        taken = false;
    }
    *m_bool = flag;
    return taken;
}

bool LevelSaveField::ReadInts(LevelSaveReader& read) const {
    // The copy makes the array all or nothing: a list that fails halfway leaves the level's
    // entries as they were.
    std::vector<int> saved(m_ints.begin(), m_ints.end());
    if (!read.Ints(m_what, saved.data(), static_cast<int>(saved.size()), m_low, m_high))
        return false;
    // Stops at the first entry refused, so {1, 9, 9} with 9 refused gives one warning.
    if (std::any_of(saved.begin(), saved.end(), [&](int entry) { return Refused(read, entry); }))
        return false;
    std::copy(saved.begin(), saved.end(), m_ints.begin());
    return true;
}

std::size_t LevelSaveField::QueuedInts() const {
    switch (m_kind) {
    case Kind::Int:
    case Kind::OneOf:
    case Kind::Bool:
    case Kind::Unchecked:
    case Kind::Spare:
    case Kind::SpareFlag:
        return 1;
    // Floats, lists and parts are not among the queued ints.
    default:
        return 0;
    }
}

std::size_t LevelSaveField::QueuedLists() const {
    // A list counts as one whatever its length.
    return m_kind == Kind::Ints || m_kind == Kind::Bools || m_kind == Kind::List ? 1 : 0;
}

void WriteSaveFields(GameScene& level, std::span<const LevelSaveField> fields) {
    for (const LevelSaveField& field : fields)
        field.Write(level);
}

void ReadSaveFields(LevelSaveReader& read, std::span<const LevelSaveField> fields) {
    // A row that is not taken does not stop the walk; later rows are still read. The rows are
    // const, but the level changes through their pointers.
    for (const LevelSaveField& field : fields)
        field.Read(read);
}

// Two Int rows, a Spare, a Float and a List count 3 here and 1 in CountQueuedLists.
std::size_t CountQueuedInts(std::span<const LevelSaveField> fields) {
    std::size_t count = 0;
    for (const LevelSaveField& field : fields)
        count += field.QueuedInts();
    return count;
}

std::size_t CountQueuedLists(std::span<const LevelSaveField> fields) {
    std::size_t count = 0;
    for (const LevelSaveField& field : fields)
        count += field.QueuedLists();
    return count;
}
