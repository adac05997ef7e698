/*
 * Keeps first-in, first-out queues of ints, floats and int lists on the scene, and moves them to
 * and from XML attributes and child elements. Values carry no names, so whoever pops must do so in
 * the order and with the types used when pushing. Bool arrays share the int-list queue.
 * Separately, handles of objects added while recording is on are written as lines of nine numbers;
 * reading those lines back changes animated objects that already exist in the scene and creates
 * none.
 */
#include "game/scene/GameScene.h"

#include "engine/data/Log.h"
#include "engine/scene/SceneMath.h"
#include "game/scene/SaveNumbers.h"

#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr const char* kIntsAttribute = "group_int";
constexpr const char* kVectorsElement = "vec_group_int";
constexpr const char* kFloatsAttribute = "group_float";
constexpr const char* kUserObjectsAttribute = "user_ani_objects";

// Longest value a level may queue in one attribute, and the whole recorded-objects text.
constexpr std::size_t kQueueTextLimit = 4095;
constexpr std::size_t kUserObjectsLimit = 40959;
// A recorded object's line: the handle and its eight values.
constexpr int kUserObjectLineNumbers = 9;

// Gives log messages a name even when the element is null, belongs to no document or sits in an
// unnamed one. The pointer may lead into the document's own string, so use it while the document
// lives.
const char* QueueDocumentName(const TiXmlElement* element) {
    const TiXmlDocument* document = element ? element->GetDocument() : nullptr;
    return document && !document->ValueStr().empty() ? document->Value() : "save";
}

// Only reports: the caller goes on to read the full text. The limit itself is allowed, so with
// 4095 a text of 4095 characters is silent and one of 4096 is logged.
void WarnLongText(const TiXmlElement* element, const char* attribute, std::size_t length, std::size_t limit) {
    if (length > limit)
        engine::LogWarning("%s: \"%s\" holds %zu characters, more than the %zu a level may queue; read whole",
                           QueueDocumentName(element), attribute, length, limit);
}

// The queue must not be empty, which the callers check first. Erasing at the front shifts what
// remains, so the cost grows with the queue's length.
template <typename Number> void PopFront(std::vector<Number>& queue, Number& out) {
    out = queue.front();
    queue.erase(queue.begin());
}

} // namespace

// ---- Pushing and popping ----

int GameScene::PushSaveInt(int value) {
    m_saveInts.push_back(value);
    return static_cast<int>(m_saveInts.size());
}

int GameScene::PushSaveFloat(float value) {
    m_saveFloats.push_back(value);
    return static_cast<int>(m_saveFloats.size());
}

// Returns the number of queued lists. A null pointer adds nothing and leaves the count as it was,
// while an empty vector is queued as an entry and needs a pop of its own.
int GameScene::PushSaveIntVector(const std::vector<int>* values) {
    if (values)
        m_saveIntVectors.push_back(*values);
    return static_cast<int>(m_saveIntVectors.size());
}

// Unlike an empty vector, a count of zero or less queues nothing, so a matching pop would take the
// next list instead.
int GameScene::PushSaveIntArray(const int* values, int count) {
    if (values && count > 0)
        m_saveIntVectors.emplace_back(values, values + count);
    return static_cast<int>(m_saveIntVectors.size());
}

// Flags are stored as an int list in the same queue as the other lists. Each nonzero byte becomes
// 1: {0, 2, 1} is queued as 0, 1, 1.
int GameScene::PushSaveBoolArray(const std::uint8_t* values, int count) {
    if (values && count > 0) {
        std::vector<int> flags;
        flags.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            flags.push_back(values[i] != 0 ? 1 : 0);
        m_saveIntVectors.push_back(std::move(flags));
    }
    return static_cast<int>(m_saveIntVectors.size());
}

bool GameScene::PopSaveInt(int* out) {
    if (!out || m_saveInts.empty())
        return false;
    PopFront(m_saveInts, *out);
    return true;
}

// Bools come from the int queue. An empty queue yields false, a null out still uses up a value,
// and the return is true in each case, so it cannot tell whether something was queued.
bool GameScene::PopSaveBool(bool* out) {
    int value = 0;
    PopSaveInt(&value);
    if (out)
        *out = value != 0;
    return true;
}

bool GameScene::PopSaveFloat(float* out) {
    if (!out || m_saveFloats.empty())
        return false;
    PopFront(m_saveFloats, *out);
    return true;
}

// Takes the whole list off the queue whatever the capacity. With five values and a capacity of 3,
// three are copied and two are dropped; with two values, out[2] keeps what it held.
bool GameScene::PopSaveIntArray(int* out, int capacity) {
    if (!out || capacity < 1 || m_saveIntVectors.empty())
        return false;
    const std::vector<int>& first = m_saveIntVectors.front();
    const std::size_t count = std::min(first.size(), static_cast<std::size_t>(capacity));
    for (std::size_t i = 0; i < count; ++i)
        out[i] = first[i];
    m_saveIntVectors.erase(m_saveIntVectors.begin());
    return true;
}

bool GameScene::PopSaveBoolArray(std::uint8_t* out, int capacity) {
    if (!out || capacity < 1 || m_saveIntVectors.empty())
        return false;
    // This reference points into the queue, so the copying has to be finished before the erase
    // below.
    const std::vector<int>& first = m_saveIntVectors.front();
    const std::size_t count = std::min(first.size(), static_cast<std::size_t>(capacity));
    for (std::size_t i = 0; i < count; ++i)
        out[i] = first[i] != 0 ? 1 : 0;
    m_saveIntVectors.erase(m_saveIntVectors.begin());
    return true;
}

// Replaces the caller's vector with the full list, so no capacity is needed. The moved-from entry
// is then erased.
bool GameScene::PopSaveIntVector(std::vector<int>* out) {
    if (!out || m_saveIntVectors.empty())
        return false;
    *out = std::move(m_saveIntVectors.front());
    m_saveIntVectors.erase(m_saveIntVectors.begin());
    return true;
}

// Leaves the recorded object handles alone; they are not part of these queues.
void GameScene::ClearSaveQueues() {
    m_saveInts.clear();
    m_saveFloats.clear();
    m_saveIntVectors.clear();
}

// Handles are kept in the order of adding, which is also the order of the lines WriteUserObjects
// produces.
void GameScene::OnObjectAdded(int handle) {
    if (m_recordUserObjects)
        m_recordedObjects.push_back(handle);
}

// ---- Writing ----

bool GameScene::WriteSaveInts(TiXmlElement* element, const std::vector<int>* values) {
    if (!element)
        return false;
    element->SetAttribute(kIntsAttribute, save_numbers::JoinInts(values ? *values : m_saveInts));
    if (values)
        return true;
    TiXmlElement vectors(kVectorsElement);
    for (const std::vector<int>& list : m_saveIntVectors) {
        // The child elements bear the same name as the attribute, and ReadSaveInts looks for both.
        // The recursive call passes a list, so it ends after the attribute and nests no deeper.
        TiXmlElement entry(kIntsAttribute);
        WriteSaveInts(&entry, &list);
        vectors.InsertEndChild(entry);
    }
    // TinyXML inserts a copy, so the local element may go out of scope. It is inserted even when
    // no lists are queued.
    element->InsertEndChild(vectors);
    return true;
}

// Works on the caller's vector, not on the scene's float queue, unless that is what the caller
// passes.
bool GameScene::WriteSaveFloats(TiXmlElement* element, const std::vector<float>& values) {
    if (!element)
        return false;
    element->SetAttribute(kFloatsAttribute, save_numbers::JoinFloats(values));
    return true;
}

namespace {

// The animated object behind a handle, whatever kind of entry holds it.
EAniObject* AnimatedObjectAt(const EAbstractScene& scene, int handle) {
    if (EAniObject* object = scene.GetAniObject(handle))
        return object;
    // The cast gives null for an object of another type, which both callers check for.
    return dynamic_cast<EAniObject*>(scene.GetObject(handle));
}

} // namespace

bool GameScene::WriteUserObjects(TiXmlElement* element) {
    if (!element)
        return false;
    // With nothing recorded the attribute is left out and the call still succeeds; ReadUserObjects
    // returns false for such an element.
    if (m_recordedObjects.empty())
        return true;
    std::string text;
    for (const int handle : m_recordedObjects) {
        // If the handle no longer leads to an animated object, the line holds just the handle, and
        // reading skips it for having fewer than nine numbers.
        std::vector<int> line{handle};
        if (const EAniObject* object = AnimatedObjectAt(*this, handle)) {
            const PointF position = object->GetPosition();
            // The order here must match the names unpacked in ReadUserObjects. Positions lose
            // their fraction: an x of 12.7 comes back as 12.
            line.insert(line.end(),
                        {object->GetCurrentAnimation(), object->GetHoldLastFrame() ? 1 : 0, object->IsPlaying() ? 1 : 0,
                         engine::TruncToInt(position.x), engine::TruncToInt(position.y), object->IsVisible() ? 1 : 0,
                         static_cast<int>(object->GetAlpha()), object->GetLoopCount()});
        }
        text += save_numbers::JoinInts(line);
        text += '\n';
    }
    element->SetAttribute(kUserObjectsAttribute, text);
    return true;
}

// ---- Reading ----

bool GameScene::ReadSaveInts(const TiXmlElement* element, std::vector<int>* values) {
    std::vector<int>& target = values ? *values : m_saveInts;
    // The target is emptied before the element is checked, so a null element also leaves an empty
    // list behind. A missing attribute does the same but still returns true.
    target.clear();
    if (!element)
        return false;
    // The std::string argument picks the TinyXML overload that returns a std::string pointer,
    // which gives the length directly and is null when the attribute is absent.
    if (const std::string* text = element->Attribute(std::string(kIntsAttribute))) {
        WarnLongText(element, kIntsAttribute, text->size(), kQueueTextLimit);
        if (!save_numbers::SplitInts(*text, target))
            engine::LogWarning("%s: \"%s\" holds pieces that are not numbers; they count as 0",
                               QueueDocumentName(element), kIntsAttribute);
    }
    if (values)
        return true;
    // Lists already queued stay in front of the file's.
    if (const TiXmlElement* vectors = element->FirstChildElement(kVectorsElement)) {
        for (const TiXmlElement* entry = vectors->FirstChildElement(kIntsAttribute); entry;
             entry = entry->NextSiblingElement(kIntsAttribute)) {
            std::vector<int> list;
            ReadSaveInts(entry, &list);
            m_saveIntVectors.push_back(std::move(list));
        }
    }
    return true;
}

bool GameScene::ReadSaveFloats(const TiXmlElement* element, std::vector<float>& values) {
    values.clear();
    if (!element)
        return false;
    if (const std::string* text = element->Attribute(std::string(kFloatsAttribute))) {
        WarnLongText(element, kFloatsAttribute, text->size(), kQueueTextLimit);
        if (!save_numbers::SplitFloats(*text, values))
            engine::LogWarning("%s: \"%s\" holds pieces that are not finite numbers; they count as 0",
                               QueueDocumentName(element), kFloatsAttribute);
    }
    return true;
}

bool GameScene::ReadUserObjects(const TiXmlElement* element) {
    const std::string* text = element ? element->Attribute(std::string(kUserObjectsAttribute)) : nullptr;
    if (!text)
        return false;
    WarnLongText(element, kUserObjectsAttribute, text->size(), kUserObjectsLimit);
    std::size_t start = 0;
    // The <= lets the loop end after the last newline: for "5\n" the second pass sees an empty
    // line at offset 2, which is skipped, and start becomes 3.
    while (start <= text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos)
            end = text->size();
        const std::string_view line(text->data() + start, end - start);
        start = end + 1;
        // One slot more than a valid line needs, so a tenth number shows up in the count and the
        // line is refused instead of being cut to nine.
        int numbers[kUserObjectLineNumbers + 1] = {};
        // A line with only a handle, or with one number too many, is not an object's.
        if (save_numbers::ScanInts(line, numbers, kUserObjectLineNumbers + 1) != kUserObjectLineNumbers)
            continue;
        // The order is that of WriteUserObjects. The binding must name all ten array elements,
        // hence the spare last name.
        const auto [handle, animation, hold, playing, x, y, visible, alpha, loops, unused] = numbers;
        (void)unused;
        EAniObject* object = AnimatedObjectAt(*this, handle);
        if (!object) {
            engine::LogWarning("%s: \"%s\" names object %d, which is not an animated object of the level",
                               QueueDocumentName(element), kUserObjectsAttribute, handle);
            continue;
        }
        object->SetPosition(static_cast<float>(x), static_cast<float>(y));
        object->SetHoldLastFrame(hold != 0);
        // Indices run from 0 to the count minus one. A bad index skips only the playback;
        // position, visibility and alpha are still restored.
        if (animation >= 0 && animation < object->GetAnimationCount()) {
            object->PlayAnimation(animation, loops);
            // The animation is started first so that it is the selected one, then halted if it was
            // not playing. One set to run a single time is halted too, even if it was saved while
            // playing.
            if (playing == 0 || loops == 1)
                object->Stop();
        } else {
            engine::LogWarning("%s: \"%s\" gives object %d animation %d, which it does not have",
                               QueueDocumentName(element), kUserObjectsAttribute, handle, animation);
        }
        object->SetVisible(visible != 0);
        // Keeps the low eight bits, so 300 becomes 44 and -1 becomes 255.
        object->SetAlpha(static_cast<std::uint8_t>(alpha & 0xFF));
    }
    return true;
}
