/*
 * Takes a level's saved values one at a time, from the attributes of its XML block or from the
 * game scene's save queue, and lets each into the level's field only after its check. A queue read
 * pops first, passes the result through Popped and then tests the value, so a refused value is
 * still used up and the next read stays in step. The order of the calls is therefore part of the
 * save format. The one state the reader changes in itself is m_ended: once set, every later queue
 * read fails.
 */
#include "game/scene/LevelSaveReader.h"

#include "engine/data/Log.h"
#include "engine/data/NumberText.h"
#include "game/scene/GameScene.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <string>

LevelSaveReader::LevelSaveReader(GameScene& level, const TiXmlElement* block, const char* levelName)
    : m_level(level), m_block(block), m_levelName(levelName) {}

// Asked anew for each warning. It decides only what is logged; a value is refused just the same
// when nothing is said.
bool LevelSaveReader::Quiet() const {
    return m_level.IsLevelBlockFresh();
}

bool LevelSaveReader::InRange(const char* what, int value, int low, int high) {
    if (value >= low && value <= high)
        return true;
    if (!Quiet())
        engine::LogWarning("%s save: %s %d is outside %d to %d; it starts again", m_levelName, what, value, low, high);
    return false;
}

// The pop has already run when this is entered; popped is its result. After the first failure even
// a pop that succeeds is refused, since values following a gap could land in the wrong fields.
// m_ended is set ahead of the quiet test, so the end is noted also when no warning is written.
bool LevelSaveReader::Popped(bool popped, const char* what) {
    if (!popped && !m_ended) {
        m_ended = true;
        if (!Quiet())
            engine::LogWarning("%s save: the saved values end before the %s; the rest keep their start", m_levelName,
                               what);
    }
    return popped && !m_ended;
}

bool LevelSaveReader::IsListed(const char* what, int value, std::span<const int> allowed) {
    if (std::find(allowed.begin(), allowed.end(), value) != allowed.end())
        return true;
    if (!Quiet())
        engine::LogWarning("%s save: %s %d is not one the level takes; it starts again", m_levelName, what, value);
    return false;
}

bool LevelSaveReader::AttributeNumber(const char* name, int& number, bool& present) {
    const char* text = m_block ? m_block->Attribute(name) : nullptr;
    present = text != nullptr;
    // An absent attribute and a parsed one share this return: present is false for the first, true
    // for the second.
    if (!text || number_text::ReadInt(text, number) > 0)
        return present;
    if (!Quiet())
        engine::LogWarning("%s save: \"%s\" is \"%s\", not a number; it starts again", m_levelName, name, text);
    return false;
}

bool LevelSaveReader::Attribute(const char* name, int& value, int low, int high, int reset) {
    int saved = 0;
    bool present = false;
    // The chain stops at its first failure, so one bad attribute gives one warning. With 0 to 5
    // and reset 1, a saved "9" stores 1 and returns false; an absent attribute returns false too
    // but leaves value alone.
    const bool taken = AttributeNumber(name, saved, present) && InRange(name, saved, low, high);
    if (present)
        value = taken ? saved : reset;
    return taken;
}

bool LevelSaveReader::Attribute(const char* name, int& value, std::initializer_list<int> allowed, int reset) {
    int saved = 0;
    bool present = false;
    const bool taken = AttributeNumber(name, saved, present) &&
                       IsListed(name, saved, std::span<const int>(allowed.begin(), allowed.size()));
    if (present)
        value = taken ? saved : reset;
    return taken;
}

bool LevelSaveReader::Int(const char* what, int& value, int low, int high) {
    int saved = 0;
    if (!Popped(m_level.PopSaveInt(&saved), what) || !InRange(what, saved, low, high))
        return false;
    value = saved;
    return true;
}

bool LevelSaveReader::Int(const char* what, int& value, int low, int high, int reset) {
    if (Int(what, value, low, high))
        return true;
    // False from the read above has two causes. With 0 to 3, a popped 7 gives the reset; a queue
    // that has run out leaves the field as it was.
    if (!m_ended)
        value = reset;
    return false;
}

bool LevelSaveReader::OneOf(const char* what, int& value, std::span<const int> allowed) {
    int saved = 0;
    if (!Popped(m_level.PopSaveInt(&saved), what) || !IsListed(what, saved, allowed))
        return false;
    value = saved;
    return true;
}

bool LevelSaveReader::OneOf(const char* what, int& value, std::span<const int> allowed, int reset) {
    if (OneOf(what, value, allowed))
        return true;
    // The reset is stored as given, without a look at the allowed values.
    if (!m_ended)
        value = reset;
    return false;
}

bool LevelSaveReader::OneOf(const char* what, int& value, std::initializer_list<int> allowed) {
    return OneOf(what, value, std::span<const int>(allowed.begin(), allowed.size()));
}

bool LevelSaveReader::OneOf(const char* what, int& value, std::initializer_list<int> allowed, int reset) {
    return OneOf(what, value, std::span<const int>(allowed.begin(), allowed.size()), reset);
}

bool LevelSaveReader::Bool(const char* what, bool& value) {
    int flag = value ? 1 : 0;
    if (!Int(what, flag, 0, 1))
        return false;
    value = flag != 0;
    return true;
}

// Popped even though nothing checks it, because skipping it would shift every later read by one
// value.
void LevelSaveReader::Unchecked(int& value) {
    int saved = 0;
    if (Popped(m_level.PopSaveInt(&saved), "spare value"))
        value = saved;
}

bool LevelSaveReader::Float(const char* what, float& value, float low, float high) {
    float saved = 0.0f;
    if (!Popped(m_level.PopSaveFloat(&saved), what))
        return false;
    // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
    // refused as well.
    if (!(saved >= low && saved <= high)) {
        if (!Quiet())
            engine::LogWarning("%s save: %s %f is outside %f to %f; it starts again", m_levelName, what,
                               static_cast<double>(saved), static_cast<double>(low), static_cast<double>(high));
        return false;
    }
    value = saved;
    return true;
}

bool LevelSaveReader::Ints(const char* what, int* values, int count, int low, int high) {
    std::vector<int> saved;
    // The count is tested before the pop and before its cast to an unsigned size below; under 1,
    // nothing is popped.
    if (count < 1 || !Popped(m_level.PopSaveIntVector(&saved), what))
        return false;
    // As PopSaveIntArray: a shorter list fills the front, a longer one gives its front.
    saved.resize(std::min(saved.size(), static_cast<std::size_t>(count)));
    // All kept entries pass before the first is copied, so the array is never half replaced.
    // Entries cut off by the resize are not checked.
    for (const int entry : saved) {
        if (!InRange(what, entry, low, high))
            return false;
    }
    std::copy(saved.begin(), saved.end(), values);
    return true;
}

bool LevelSaveReader::Bools(const char* what, std::uint8_t* values, int count) {
    // Starts from the present flags because the copy back writes all of them: with 1, 1, 1 held
    // and a saved list of just 0, the result is 0, 1, 1.
    std::vector<int> flags(values, values + std::max(count, 0));
    if (!Ints(what, flags.data(), count, 0, 1))
        return false;
    std::copy(flags.begin(), flags.end(), values);
    return true;
}

bool LevelSaveReader::List(const char* what, std::vector<int>& values, std::size_t maxLength, int low, int high) {
    std::vector<int> saved;
    if (!Popped(m_level.PopSaveIntVector(&saved), what))
        return false;
    // Unlike Ints, a list that is too long is refused whole, not cut. An empty one passes and
    // empties values.
    if (saved.size() > maxLength) {
        if (!Quiet())
            engine::LogWarning("%s save: %s holds %zu entries, more than %zu; it starts again", m_levelName, what,
                               saved.size(), maxLength);
        return false;
    }
    for (const int entry : saved) {
        if (!InRange(what, entry, low, high))
            return false;
    }
    values = std::move(saved);
    return true;
}

const char* LevelSaveReader::SavedScreen() const {
    // The common data is looked up beside the level's block, under the same parent; a missing step
    // on the way gives null.
    const TiXmlNode* root = m_block ? m_block->Parent() : nullptr;
    const TiXmlElement* common = root ? root->FirstChildElement("common_data") : nullptr;
    return common ? common->Attribute("current_scene") : nullptr;
}

void LevelSaveReader::WarnRejected(bool quiet, std::string_view what, const char* remedy) const {
    // The precision bounds the text because a string_view need not end in a null character.
    if (!quiet)
        engine::LogWarning("%s save: %.*s; %s", m_levelName, static_cast<int>(what.size()), what.data(), remedy);
}

void LevelSaveReader::Reject(const char* what, int value) {
    // The joined string lives until the call returns, long enough for the view made of it.
    WarnRejected(Quiet(), std::string(what) + " " + std::to_string(value) + " does not fit the rest", kStartsAgain);
}

void LevelSaveReader::Reject(std::string_view what, const char* remedy) {
    WarnRejected(Quiet(), what, remedy);
}

void LevelSaveReader::RejectAgainstEvents(std::string_view what, const char* remedy) {
    WarnRejected(Quiet() || m_level.IsGameStateFresh(), what, remedy);
}
