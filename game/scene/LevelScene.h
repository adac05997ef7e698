#pragma once

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/NumberText.h"
#include "game/scene/AutoSaveHelper.h"
#include "game/scene/GameScene.h"
#include "game/scene/LevelServiceObserver.h"

class EHintParticles;
class LevelSaveReader;

#include <climits>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What every level class does the same way (the levels and the temple): a level derives from
// CLevelScene (itself the game scene) and follows its order of work.
//
// Building: the constructor takes the start stage the game object holds for the next level
// (TakeStartStage); a level continued from a save gets none (kNoStartValue): the stage is its
// block's, and LoadLevelState alone checks it and sets up what the stage needs. Init:
// LoadDialogResources with the level's parameter file first (false ends Init), the dialogue
// panel's layout, the opening of the start stage unless a saved game follows
// (IsIntroSuppressed), the level's own objects (recording levels inside a
// ScopedUserObjectRecording), the fresh-start block, the level's cue table (RegisterCues). Update:
// BeginFrame, then the comics or the game scene's update (UpdateStage) with the level's script
// around it. Render: RenderFrame with the level's own layers. The script plays and stops its cues,
// starts its remarks and points its hints through the services below (Cue, StopCue, Say,
// PointHint), which a test watches with a LevelServiceObserver. Parameters: ReadOwnParam for the
// level's own keys; every other key goes to the minigame panel; every key then to the game scene. Saving:
// "state" and the level's attributes, then the level's fields through the save queue in a fixed
// order. Going on: GoOn.
namespace level_family {

// A number as the levels read their parameters and saved texts (number_text's reading); a text
// without one gives 0.
inline int ReadInt(std::string_view text) {
    return number_text::IntOr(text, 0);
}

// The start stage the game object holds for the next level; none without a game object.
inline int StartStageFromGame() {
    EGame* game = GetGame();
    return game ? game->Command(kCmdGetSceneParameter, 0) : kNoStartValue;
}

// The next level through the loading screen, with its start stage unless there is none. The game
// object carries the request out after this pass, so the order of the two does not matter.
inline void GoOn(int sceneId, int startStage) {
    EGame* game = GetGame();
    if (!game)
        return;
    game->Command(kCmdGoToScene, sceneId);
    if (startStage != kNoStartValue)
        game->Command(kCmdSetSceneParameter, startStage);
}

// Switches a recording level's user-object recording on for the level's own objects and off
// again on every way out of the block, a failed step included.
template <typename Level> class ScopedUserObjectRecording {
public:
    explicit ScopedUserObjectRecording(Level& level) : m_level(level) { m_level.SetRecordUserObjects(true); }
    ~ScopedUserObjectRecording() { m_level.SetRecordUserObjects(false); }
    ScopedUserObjectRecording(const ScopedUserObjectRecording&) = delete;
    ScopedUserObjectRecording& operator=(const ScopedUserObjectRecording&) = delete;

private:
    Level& m_level;
};

// A rectangle whose edges a level's "light" sparkles run along (a window, a lamp's glow).
struct SparkleRect {
    int x;
    int y;
    int width;
    int height;
};

// A cue a level answers a use with: the use on the contact object took the event from `before`
// to `now`; the cue plays after its delay, music fading in with fade.
struct UseCue {
    // As `before` or `now` (not both): any value but the other one.
    static constexpr int kAnyOtherValue = INT_MIN;

    const char16_t* contact;
    const char16_t* event;
    int before;
    int now;
    const char16_t* cue;
    std::uint32_t delayMs = 0;
    bool fade = false;
};

// The "light" sparkles the levels let glint along rectangles of their rooms: the particle file
// set up as every such level sets it, running along the rectangles for good; null when the file
// does not load.
std::unique_ptr<EHintParticles> LoadLightSparkles(const char16_t* particleFile, std::span<const SparkleRect> rects);

} // namespace level_family

// What a level draws under its own layers.
enum class LevelBackdrop { kRoom, kComics, kNothing };

// How a level's frame shows the open diary: alone with the black overlay and the menu over it
// (most levels), alone with nothing else of the frame, or left to the stage's own drawing (the
// room draws it with its screen frame).
enum class DiaryInFrame { kUnderFadeAndMenu, kAlone, kStageDraws };

// The game scene as every level uses it.
class CLevelScene : public GameScene {
public:
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override {
        if (!ReadOwnParam(name, value, param))
            EMinigameHelpScene::OnParam(name, value, param);
        return GameScene::ReadInitParam(name, value, param);
    }

    int GetStage() const { return m_stage; }
    CAutoSaveHelper& GetAutoSave() { return m_autoSave; }

    // The level's own named events, and the game-wide ones (0 to read, nothing to write, without a
    // game object).
    int Event(const char16_t* name) { return GetEventStore().GetEventValue(name); }
    void SetEvent(const char16_t* name, int value) { GetEventStore().SetEventValue(name, value); }
    int GameEvent(const char16_t* name) {
        EGame* game = GetGame();
        return game ? game->GetDialogSystem().GetEventValue(name) : 0;
    }
    void SetGameEvent(const char16_t* name, int value) {
        if (EGame* game = GetGame())
            game->GetDialogSystem().SetEventValue(name, value);
    }

    // Null (the game's case) keeps nothing of what the level asks.
    void SetServiceObserver(LevelServiceObserver* observer) { m_serviceObserver = observer; }

protected:
    // The level's own parameter keys: true when the key is one of them (its value read with
    // level_family::ReadInt).
    virtual bool ReadOwnParam(const std::string&, const std::string&, const std::string&) { return false; }

    // ---- The level's services (LevelScene.cpp) ----
    // The level's cues, registered in the table's order.
    void RegisterCues(std::span<const SoundCueRow> cues);
    // One of the level's cues after delayMs; music fades in with fade.
    void Cue(std::u16string_view name, std::uint32_t delayMs = 0, bool fade = false);
    // Music fades out with fade, over fadeMs (-1: the cue's own time); other cues stop at once.
    void StopCue(std::u16string_view name, bool fade = false, int fadeMs = -1);
    // The cues of the rows the use matched (before: the events as they were before it), in the
    // table's order. True when one played.
    bool PlayUseCues(std::span<const level_family::UseCue> cues, const std::u16string* contactId,
                     const EventList* before);
    // A remark or dialogue by its id after delayMs (0 or less: at once); with swallowFirstClick the
    // click that started it does not also skip its first line.
    void Say(std::u16string_view dialogId, int delayMs = -1, bool swallowFirstClick = false);
    // A hint effect in one of GameScene::ShowHint's modes.
    void PointHint(int mode, const std::vector<PointF>& points);
    bool IsCurrentScreen(std::u16string_view screenId) const;
    // The game's cursor: its kind and its animation's frames a second.
    void SetCursorKind(int kind);
    void SetCursorFps(int fps);
    // The player's clicks and the cursor together, taken while the level runs a scene of its own.
    void SetPlayerControl(bool on);

    // A comics stage goes on only with its comics, which the comics' own save restarts before the
    // level's block is read. Without them nothing on the screen could end the stage: it goes back
    // to roomStage with one warning. True when it went back.
    bool ReturnComicsStageWithoutComics(LevelSaveReader& read, bool comicsStage, int roomStage);
    // The same for a stage the level's own check finds without what it needs (a puzzle's stage
    // without the puzzle open, over a room whose presses it would take): fits false sends it back
    // with one warning, what names the stage in it.
    bool ReturnStageThatDoesNotFit(LevelSaveReader& read, bool fits, const char* what, int roomStage);

    // The stage the game object holds for this level; with keepDefaultWithoutOne no start value
    // (kNoStartValue) leaves the constructor's default.
    void TakeStartStage(bool keepDefaultWithoutOne) {
        const int stage = level_family::StartStageFromGame();
        if (stage != kNoStartValue || !keepDefaultWithoutOne)
            m_stage = stage;
    }
    // A fresh start's stage through the level's mend, which makes any value one of its stages; a
    // value it had to mend gives one warning ("levels/level08: start value 7 is no mode of the
    // camp; the intro comics plays"). A level continued from a save leaves its stage to the save.
    void MendStartStage(int (*mend)(int value, bool& mended), const char* levelPath, const char* levelName,
                        const char* insteadPlays);

    // The frame's first part: the music, then the open in-game menu on the raw clock (the game
    // clock stands while it is open). Whether the player may act now, menu closed, is the answer.
    bool BeginFrame() {
        UpdateMusic();
        CInGameMenuScene& menu = GetInGameMenu();
        if (menu.IsOpen()) {
            if (EGame* game = GetGame())
                menu.Update(static_cast<std::uint32_t>(game->GetTimeMs(false)));
        }
        return IsInteractionAllowed() && !menu.IsOpen();
    }

    // The end of the fresh-start block: the level listens to its timed save and is saved at once.
    // A level built for a saved game does not listen, so no timed save runs in it.
    void StartAutoSave() {
        m_autoSave.Subscribe(CAutoSaveHelper::kEventSave, this);
        m_autoSave.RequestSave();
    }

    // The panel's Back shows only while it answers: where the level holds the player on the
    // screen, a press on it would be lost without a sign.
    void ShowBackButtonUnlessHeld(bool held) {
        if (IsBackButtonActive() == held)
            SetBackButtonActive(!held);
    }

    // The timed save waits while the level keeps the in-game menu closed.
    void TickAutoSave(std::uint32_t now, bool allowed) {
        m_autoSave.Tick(static_cast<int>(now), CanOpenInGameMenu(allowed));
    }

    // The timed save's event: the level saves to the current profile's file. True when the event
    // was that one.
    bool SaveOnAutoSaveEvent(void* sender, const event_system::CEvent* event) {
        if (sender != static_cast<event_system::CEventPublisher*>(&m_autoSave) || !event ||
            event->m_type != CAutoSaveHelper::kEventSave)
            return false;
        SaveGame(nullptr, 0);
        return true;
    }

    // The comics in a comics stage, the game scene otherwise.
    void UpdateStage(std::uint32_t now, bool comicsStage) {
        if (comicsStage)
            ComicsScene::UpdateComics(now);
        else
            GameScene::Update(now);
    }

    // The open diary as the level shows it (DiaryInFrame); nothing more when an open puzzle drew
    // the frame; else the backdrop (the game scene's room, the comics, or neither in a stage that
    // shows no room), then the level's layers; the black overlay and the menu last.
    template <typename Layers>
    void RenderFrame(const SpriteHolder& holder, LevelBackdrop backdrop, Layers&& layers,
                     DiaryInFrame diary = DiaryInFrame::kUnderFadeAndMenu) {
        const bool stageDrawsDiary = diary == DiaryInFrame::kStageDraws;
        if (!stageDrawsDiary && DnevnikScene::IsDiaryOpen()) {
            DnevnikScene::Render(holder);
            if (diary == DiaryInFrame::kAlone)
                return;
        } else if (stageDrawsDiary || !EMinigameHelpScene::DrawMinigame(holder)) {
            if (backdrop == LevelBackdrop::kComics)
                ComicsScene::DrawComics(holder);
            else if (backdrop == LevelBackdrop::kRoom)
                GameScene::Render(holder);
            layers();
        }
        DrawFadeAndMenu(holder);
    }
    template <typename Layers> void RenderFrame(const SpriteHolder& holder, bool comicsStage, Layers&& layers) {
        RenderFrame(holder, comicsStage ? LevelBackdrop::kComics : LevelBackdrop::kRoom, std::forward<Layers>(layers));
    }

    void DrawMenu(const SpriteHolder& holder) {
        if (GetInGameMenu().IsOpen())
            GetInGameMenu().Render(holder);
    }

    // Built right after the game scene, gone right before it.
    CAutoSaveHelper m_autoSave;
    int m_stage = 0;

private:
    LevelServiceObserver* m_serviceObserver = nullptr;
};
