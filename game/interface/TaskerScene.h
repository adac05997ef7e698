#pragma once

#include "engine/data/EventList.h"
#include "engine/data/EventSystem.h"
#include "engine/scene/AbstractScene.h"
#include "engine/scene/Font.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class EGameDialogSystem;
class TiXmlElement;

// One task of a level: it waits until its show terms hold, is active until its hide terms hold,
// then stays finished.
struct TaskerTarget {
    static constexpr int kWaiting = 0;
    static constexpr int kActive = 1;
    static constexpr int kFinished = 2;

    int state = kWaiting;
    std::u16string text;
    std::vector<std::u16string> lines;
    // The player has seen the task page since the state last changed.
    bool alreadyShown = false;
    EventList showTerms;
    EventList hideTerms;
};

// What the task list tells its owner after a check that left some task active. Lives on the
// publisher's stack for one publish.
class CTaskerSceneEvent : public event_system::CEvent {
public:
    static constexpr int kCode = 0;

    CTaskerSceneEvent() : CEvent(kCode) {}

    std::vector<std::u16string> activeTexts;
    std::vector<std::u16string> finishedTexts;
};

// The diary's task page: the level file's tasks, checked against the level's named events when
// the level asks, drawn as a list of the active ones. A complete scene of its own, owned by the
// diary host, which listens to its event 0.
class CTaskerScene : public EAbstractScene {
public:
    static constexpr float kWrapWidth = 220.0f;
    static constexpr PointF kPenStart{375.0f, 170.0f};
    static constexpr float kLinePitch = 30.0f;
    static constexpr PointF kCircleOffset{-35.0f, -5.0f};
    static constexpr std::u16string_view kPaperFile = u"interface1/dnevnik/tasker_paper.xml";
    static constexpr std::u16string_view kCircleFile = u"interface1/dnevnik/tasker_circle_bw.xml";

    CTaskerScene() = default;
    ~CTaskerScene() override;

    // Creates the paper and the circle; always true.
    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    // Nothing moves on the task page by itself.
    void Update(std::uint32_t) override {}

    // Appends the tasks of the level root's "tasker_data"; nothing without one. Always true.
    bool ReadTaskerData(const TiXmlElement* levelRoot);
    // Moves tasks on by the level store's events; nothing unless both stores are given.
    void UpdateTargets(EGameDialogSystem* globalStore, EGameDialogSystem* levelStore);
    void SetShown(bool shown, EGameDialogSystem* globalStore, EGameDialogSystem* levelStore);
    bool IsShown() const { return m_shown; }
    // Some task is active or finished and the player has not seen it so since.
    bool HasNews() const;

    // "tasker_data" with every task, terms included.
    bool SaveState(TiXmlElement* parent) const;
    // Replaces the tasks with the saved ones; false without "tasker_data".
    bool LoadState(const TiXmlElement* parent);

    const std::vector<TaskerTarget>& GetTargets() const { return m_targets; }
    EFont& GetFont() { return m_font; }
    int GetPaper() const { return m_paper; }
    int GetCircle() const { return m_circle; }

private:
    bool m_shown = false;
    EFont m_font;
    int m_paper = -1;
    int m_circle = -1;
    std::vector<TaskerTarget> m_targets;
};
