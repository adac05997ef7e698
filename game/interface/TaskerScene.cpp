/*
 * Keeps a level's task list, moves each task from waiting to active to finished as its terms come
 * true, and draws the active ones. Tasks come either from the level data, where their text is
 * looked up and wrapped, or from a save, which already holds the wrapped lines. Showing or hiding
 * the page runs the same check as a direct update, and that check may publish the current texts to
 * the owner. Every state change clears a task's seen mark, and showing the page sets it again,
 * which is how news is detected.
 */
#include "game/interface/TaskerScene.h"

#include "engine/data/GameDialogSystem.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/data/XmlDocument.h"

#include <tinyxml.h>

#include <algorithm>

namespace {

// Returns the copy that now lives in the tree and belongs to the parent, so attributes set on it
// afterwards reach the document. A null parent gives null, which lets calls be nested without a
// check between them.
TiXmlElement* AppendElement(TiXmlElement* parent, const char* name) {
    TiXmlNode* node = parent ? parent->InsertEndChild(TiXmlElement(name)) : nullptr;
    return node ? node->ToElement() : nullptr;
}

// Unlike the parent of AppendElement, the element here must not be null.
void SetUtf8Attribute(TiXmlElement* element, const char* name, std::u16string_view text) {
    element->SetAttribute(name, Utf8FromWide(text).c_str());
}

} // namespace

// A virtual call in a destructor does not reach a derived class; the qualified name makes that
// plain.
CTaskerScene::~CTaskerScene() {
    CTaskerScene::RemoveAllObjects(true);
}

bool CTaskerScene::Init() {
    m_paper = AddAniObject(kPaperFile);
    m_circle = AddAniObject(kCircleFile);
    return true;
}

bool CTaskerScene::ReadTaskerData(const TiXmlElement* levelRoot) {
    const TiXmlElement* data = levelRoot ? levelRoot->FirstChildElement("tasker_data") : nullptr;
    // A level without tasks is a normal case and not a failure.
    if (!data)
        return true;
    // The page still shows without its font; the tasks then draw nothing.
    m_font.Load(XmlAttributeUtf8(data, "font_filename"));
    m_font.SetColor(0xFF000000u, true);
    const TiXmlElement* targets = data->FirstChildElement("targets");
    for (const TiXmlElement* element = targets ? targets->FirstChildElement("target") : nullptr; element;
         element = element->NextSiblingElement("target")) {
        TaskerTarget target;
        // The attribute is a key into the text table. Wrapping measures with m_font, so the font
        // has to be loaded before this loop. A task without the attribute has no lines but still
        // goes through its states.
        if (element->Attribute("text")) {
            target.text = ETextTable::Instance().GetText(XmlAttributeUtf8(element, "text"));
            m_font.WrapText(kWrapWidth, target.text, &target.lines, false);
        }
        ReadEventList(element->FirstChildElement("show_event_list"), &target.showTerms, true);
        ReadEventList(element->FirstChildElement("hide_event_list"), &target.hideTerms, true);
        // Tasks are added to those already in the list; nothing is cleared here, unlike in
        // LoadState.
        m_targets.push_back(std::move(target));
    }
    return true;
}

// A task moves on by at most one state per call, because the two checks are branches of one if.
// Tasks that turn active in this call end up behind the others.
void CTaskerScene::UpdateTargets(EGameDialogSystem* globalStore, EGameDialogSystem* levelStore) {
    if (!globalStore || !levelStore)
        return;
    CTaskerSceneEvent event;
    // Indexed by the old order, so m_targets must not be rearranged before the loop that builds
    // the new list.
    std::vector<bool> newlyShown(m_targets.size(), false);
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        TaskerTarget& target = m_targets[i];
        if (target.state == TaskerTarget::kWaiting && levelStore->CheckTerms(&target.showTerms)) {
            // Not checked against its hide terms before the next pass.
            target.state = TaskerTarget::kActive;
            target.alreadyShown = false;
            newlyShown[i] = true;
        } else if (target.state == TaskerTarget::kActive && levelStore->CheckTerms(&target.hideTerms)) {
            target.state = TaskerTarget::kFinished;
            target.alreadyShown = false;
        }
        // Uses the state after this pass, so a task that has just become active or finished is
        // already in the event, at its place in the old order.
        if (target.state == TaskerTarget::kActive)
            event.activeTexts.push_back(target.text);
        else if (target.state == TaskerTarget::kFinished)
            event.finishedTexts.push_back(target.text);
    }
    // New tasks go to the end of the list, in their former order.
    std::vector<TaskerTarget> reordered;
    reordered.reserve(m_targets.size());
    // The first round takes the tasks that are not new, the second the new ones. With A, B, C and
    // A newly active the result is B, C, A. Each index matches in just one round, so no task is
    // moved twice.
    for (const bool takeNew : {false, true}) {
        for (std::size_t i = 0; i < m_targets.size(); ++i) {
            if (newlyShown[i] == takeNew)
                reordered.push_back(std::move(m_targets[i]));
        }
    }
    m_targets = std::move(reordered);
    // Also when nothing changed: the owner decides what is new to it.
    if (!event.activeTexts.empty())
        Publish(static_cast<event_system::CEventPublisher*>(this), &event);
}

// Without both stores even the shown flag stays as it was. The flag is set before the update, so a
// listener called from there sees the new value.
void CTaskerScene::SetShown(bool shown, EGameDialogSystem* globalStore, EGameDialogSystem* levelStore) {
    if (!globalStore || !levelStore)
        return;
    m_shown = shown;
    UpdateTargets(globalStore, levelStore);
    if (!shown)
        return;
    // Runs after the update, so that tasks which changed state in this very call count as seen
    // too.
    for (TaskerTarget& target : m_targets) {
        if (target.state == TaskerTarget::kActive || target.state == TaskerTarget::kFinished)
            target.alreadyShown = true;
    }
}

// Waiting tasks are left out because their seen mark starts as false and would otherwise count as
// news.
bool CTaskerScene::HasNews() const {
    return std::any_of(m_targets.begin(), m_targets.end(), [](const TaskerTarget& target) {
        return (target.state == TaskerTarget::kActive || target.state == TaskerTarget::kFinished) &&
               !target.alreadyShown;
    });
}

// The paper goes first so that circles and text lie over it. One circle object serves all the
// active tasks: it is moved and drawn again for each.
void CTaskerScene::Render(const SpriteHolder& holder) {
    DrawObject(holder, m_paper);
    EAniObject* circle = GetAniObject(m_circle);
    PointF pen = kPenStart;
    for (const TaskerTarget& target : m_targets) {
        if (target.state != TaskerTarget::kActive)
            continue;
        if (circle) {
            // For the first task this is 375 - 35 = 340 and 170 - 5 = 165.
            circle->SetPosition(pen.x + kCircleOffset.x, pen.y + kCircleOffset.y);
            circle->Draw(holder);
        }
        for (const std::u16string& line : target.lines) {
            m_font.DrawText(holder, line, pen, 0);
            // The pen carries on from task to task: after a first task of two lines the next
            // begins at 170 + 2 * 30 = 230.
            pen.y += kLinePitch;
        }
    }
}

// The wrapped lines are saved beside the full text because LoadState does not wrap again. If an
// element cannot be added, what was written up to then stays in the parent.
bool CTaskerScene::SaveState(TiXmlElement* parent) const {
    TiXmlElement* data = AppendElement(parent, "tasker_data");
    if (!data)
        return false;
    for (const TaskerTarget& target : m_targets) {
        TiXmlElement* element = AppendElement(data, "target");
        if (!element)
            return false;
        element->SetAttribute("state", target.state);
        element->SetAttribute("already_showed", target.alreadyShown ? 1 : 0);
        SetUtf8Attribute(element, "text", target.text);
        TiXmlElement* strings = AppendElement(element, "strings");
        for (const std::u16string& line : target.lines) {
            if (TiXmlElement* string = AppendElement(strings, "string"))
                SetUtf8Attribute(string, "text", line);
        }
        WriteEventListXml(AppendElement(element, "show_events"), &target.showTerms);
        WriteEventListXml(AppendElement(element, "hide_events"), &target.hideTerms);
    }
    return true;
}

bool CTaskerScene::LoadState(const TiXmlElement* parent) {
    const TiXmlElement* data = parent ? parent->FirstChildElement("tasker_data") : nullptr;
    if (!data)
        return false;
    // Cleared only once saved data is found, so a false result leaves the present tasks alone.
    m_targets.clear();
    for (const TiXmlElement* element = data->FirstChildElement("target"); element;
         element = element->NextSiblingElement("target")) {
        TaskerTarget target;
        target.state = XmlAttributeInt(element, "state", TaskerTarget::kWaiting);
        // The other methods compare the state with the three constants only, so any other number
        // would leave a task that never moves on. A saved 3 is logged and becomes waiting.
        if (target.state < TaskerTarget::kWaiting || target.state > TaskerTarget::kFinished) {
            engine::LogWarning("saved task list: a task's state %d (line %d) is none of 0, 1, 2; read as 0",
                               target.state, element->Row());
            target.state = TaskerTarget::kWaiting;
        }
        target.alreadyShown = XmlAttributeInt(element, "already_showed", 0) != 0;
        target.text = XmlAttributeUtf8(element, "text");
        const TiXmlElement* strings = element->FirstChildElement("strings");
        for (const TiXmlElement* string = strings ? strings->FirstChildElement("string") : nullptr; string;
             string = string->NextSiblingElement("string")) {
            if (string->Attribute("text"))
                target.lines.push_back(XmlAttributeUtf8(string, "text"));
        }
        // The term elements have other names here than in the level data; they must match those
        // SaveState writes.
        ReadEventList(element->FirstChildElement("show_events"), &target.showTerms, true);
        ReadEventList(element->FirstChildElement("hide_events"), &target.hideTerms, true);
        m_targets.push_back(std::move(target));
    }
    return true;
}
