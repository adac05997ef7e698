#pragma once

#include "engine/data/GameDialogSystem.h"
#include "engine/data/ObjectParamsLoader.h"
#include "engine/scene/AbstractScene.h"
#include "engine/scene/Font.h"
#include "game/story/DialogPanelRecords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TiXmlElement;

// The dialogue panel aspect of a level: short scripted dialogues between the heroine and the
// people of a location, shown three lines at a time and advanced by presses, plus the level's
// store of named events. It shares one scene (object table, lists, timers) and one parameter
// loader with the level's other aspects, so both are virtual bases; a combined scene overrides
// every scene slot and the parameter hook and calls this class's bodies by qualified name.
//
// Bodies live in several files: QelDialogSceneData.cpp (the readers), ...Resources.cpp (objects,
// fonts, the heroine), ...Run.cpp (starting, paging, ending, input), ...Draw.cpp and
// ...Layout.cpp (presets and setters).
class EQelDialogScene : public virtual EAbstractScene, public virtual ObjectParamsLoader {
public:
    static constexpr int kLinesPerPage = 3;
    static constexpr float kTextWidth = 534.0f;
    static constexpr int kFadeInMs = 500;
    static constexpr int kFadeOutMs = 2000;
    static constexpr int kPromptPeriodMs = 3000;
    static constexpr std::u16string_view kCostumeEvent = u"main_pers_change_clothes";
    static constexpr std::u16string_view kPromptTextId = u"id_dlg_click_to_coninue";
    static constexpr std::u16string_view kPhraseFontA = u"myriadpro_cond_25.xml";
    static constexpr std::u16string_view kPhraseFontB = u"myriadpro_cond_light_17.xml";
    static constexpr std::u16string_view kPromptFont = u"myriadpro_cond_italyc_22_1.xml";
    static constexpr std::u16string_view kBackFile = u"interface1/dlg/Dialog_back.xml";
    static constexpr std::u16string_view kSkipButtonFile = u"interface1/dlg/button_skip.xml";
    static constexpr std::u16string_view kCloseButtonFile = u"interface1/dlg/button_close.xml";
    // Speakers' default anchors; a speaker past the table falls back as DefaultAnchor says.
    static constexpr PointF kDefaultAnchors[2] = {{168.0f, 481.0f}, {168.0f, 481.0f}};
    // Where the lines of a page sit from the anchor.
    static constexpr PointF kLineOffsets[kLinesPerPage] = {{38.0f, -7.0f}, {38.0f, 14.0f}, {38.0f, 35.0f}};
    static constexpr PointF kButtonOffset{395.0f, 63.0f};
    static constexpr PointF kButtonLoadPosition{888.0f, 575.0f};

    EQelDialogScene();
    ~EQelDialogScene() override;

    // ---- Reading (QelDialogSceneData.cpp) ----
    // "dialogs_filename" names the level's event file; every name is accepted.
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override;
    // The level root's "dialogs_data": persons, dialogues, the prompt. False only for null.
    bool ParseDialogsData(const TiXmlElement* levelRoot);
    // Appends the "dialog" children. False only for null.
    bool ParseDialogs(const TiXmlElement* element);
    int FindDialog(std::u16string_view id) const;
    int FindPerson(std::u16string_view id) const;
    // The table entry; past the table the last person position, else the table's point.
    PointF DefaultAnchor(int person) const;

    // ---- Resources (QelDialogSceneResources.cpp) ----
    // The heroine pair, the event store, the interface, the portraits and the prompt font.
    // False when the event file or a font cannot be loaded.
    virtual bool LoadDialogResources(std::u16string_view eventFileName);
    // The phrase fonts, back and buttons; wraps every phrase read so far again.
    bool LoadDialogUi();
    void DrawHeroine(const SpriteHolder& holder);
    // Only while the body rests in animation 0: gesture n once, or 0 endlessly.
    void PlayHeroineGesture(int gesture);
    void UpdateHeroine(std::uint32_t now);
    // Swaps in the second pair once; later calls do nothing.
    void SwitchHeroineCostume();

    // ---- Notifications to the owner: empty here ----
    virtual void OnDrawOverlay(const SpriteHolder&) {}
    virtual void OnDialogStart(const std::u16string&) {}
    // The time the dialogue ended at (0 when the owner ended it itself), not its id.
    virtual void OnDialogEnd(std::uint32_t) {}
    virtual void OnPanelAlpha(int) {}

    // ---- Scene slots ----
    void RemoveAllObjects(bool free) override;
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    int OnLButtonDown(int x, int y, int keys) override;
    int OnRButtonDown(int x, int y, int keys) override;
    // The panel has no hover behaviour.
    void OnMouseMove(int x, int y, int keys) override;
    void OnTimer(int index) override;

    // ---- Running (QelDialogSceneRun.cpp) ----
    // delayMs above 0 arms the start timer and returns true; the id is checked only when it
    // fires. Otherwise starts now: false for an unknown id, a dialogue without phrases or an
    // unknown first speaker.
    bool StartDialog(std::u16string id, bool swallowFirstClick, int delayMs = -1);
    void UpdateDialog(std::uint32_t now);
    void NextPhrase(std::uint32_t now);
    // Ends now, or after the fade-out when that is on.
    void FinishDialog(std::uint32_t now);
    void EndDialog(std::uint32_t now, bool notify);
    // Ends at once without notification.
    void CancelDialog();
    // Taken (1) while a dialogue shows and is not fading; the point does not matter.
    int OnMouseDown(int x, int y, int keys);
    bool IsDialogRunning() const { return m_run.running; }
    // On the box the running line shows in.
    bool IsPointOnLineBox(int x, int y) const;
    bool IsDialogFadingOut() const { return m_run.state == 1; }
    bool IsFadingOut() const { return IsDialogFadingOut(); }
    float GetFadeOutProgress() const { return m_run.state == 1 ? m_run.fadeOutProgress : 0.0f; }

    // ---- Drawing (QelDialogSceneDraw.cpp) ----
    // One line of the current page, where and how DrawDialog draws it.
    struct PageLine {
        std::u16string text;
        PointF position;
        bool fontA = false; // else phrase font B
        bool justified = false;
    };
    void DrawDialog(const SpriteHolder& holder);
    // Where the back sits while that person speaks.
    PointF GetSpeakerAnchor(int person) const;
    // The back's animation while the current speaker talks: in mode 0 the speaker's panel
    // index when set, else 0.
    int GetSpeakerBackAnimation() const;
    // The current page's lines; text ids the table lacked when read are looked up again, for good.
    std::vector<PageLine> LayoutPage();

    // ---- Layout (QelDialogSceneLayout.cpp): levels set these between dialogues ----
    // Presets 0, 1 and 2; any mode number is stored.
    void SetDialogMode(int mode, bool addDefaultPositions);
    int GetDialogMode() const { return m_mode; }
    void SetBackVisible(bool on) { m_layout.backVisible = on; }
    void SetPromptVisible(bool on) { m_layout.promptVisible = on; }
    void SetCenterText(bool on) { m_layout.centerText = on; }
    void SetDrawOverlayEnabled(bool on) { m_layout.drawOverlay = on; }
    void SetFadeOutOnFinish(bool on) { m_layout.fadeOutOnFinish = on; }
    // On: the panel draws the buttons itself and their own input is off.
    void SetButtonsVisible(bool on);
    void SetBackAnimation(int animation);
    void SetTextColor(std::uint32_t argb);
    void SetPromptPosition(float x, float y) { m_layout.promptPosition = {x, y}; }
    void SetPromptColors(std::uint32_t argb, bool shadow, std::uint32_t shadowArgb);
    // 1: every start fades in; otherwise only a back resting in animation 1 does.
    void SetFadeInMode(int mode) { m_layout.fadeInMode = mode; }
    // Both names are in use by the levels.
    void SetCenterOffset(float x, float y) { m_layout.centerOffset = {x, y}; }
    void SetTextOffset(float x, float y) { SetCenterOffset(x, y); }
    void SetForceCenter(bool on) { m_layout.forceCenter = on; }
    void SetCenterAllLines(bool on) { SetForceCenter(on); }
    void SetInputEnabled(bool on) { m_layout.inputEnabled = on; }
    void SetSpareFlag(bool on) { m_layout.spareFlag = on; }
    // Null is ignored.
    void SetCurrentScreen(const std::u16string* screen);
    int AddPersonPosition(PointF position);
    void ClearPersonPositions() { m_layout.personPositions.clear(); }
    int AddTextLinePosition(float x, float y);
    void ClearTextLinePositions() { m_layout.textLinePositions.clear(); }
    // Null does nothing.
    void SetModePositions(int mode, const std::vector<PointF>* positions);
    void SetDialogAlpha(int alpha);

    // ---- Saved state (QelDialogScene.cpp): "dialog_panel_data" ----
    bool SaveDialogState(TiXmlElement* parent) const;
    // Restores the mode number only; the layout stays as the owner set it.
    bool LoadDialogState(const TiXmlElement* parent);

    // ---- What owners and tests read ----
    EGameDialogSystem& GetLevelEventStore() { return m_eventStore; }
    const std::u16string& GetEventFileName() const { return m_eventFileName; }
    const std::vector<DialogPerson>& GetPersons() const { return m_persons; }
    const std::vector<DialogRecord>& GetDialogs() const { return m_dialogs; }
    const std::vector<int>& GetPanelIndexes() const { return m_panelIndexes; }
    const DialogPanelLayout& GetLayout() const { return m_layout; }
    const DialogRunState& GetRunState() const { return m_run; }
    const std::u16string& GetPromptText() const { return m_promptText; }
    const std::u16string& GetPromptFontName() const { return m_promptFontName; }
    int GetStartTimer() const { return m_startTimer; }
    int GetBack() const { return m_back; }
    int GetSkipButton() const { return m_skipButton; }
    int GetCloseButton() const { return m_closeButton; }
    int GetHeroineOverlay() const { return m_heroineOverlay; }
    int GetHeroineBody() const { return m_heroineBody; }
    int GetSecondOverlay() const { return m_secondOverlay; }
    int GetSecondBody() const { return m_secondBody; }
    EFont& GetPhraseFontA() { return m_fontA; }
    EFont& GetPhraseFontB() { return m_fontB; }
    EFont& GetPromptFont() { return m_promptFont; }

private:
    // Readers (QelDialogSceneData.cpp).
    void ReadPersons(const TiXmlElement* persons, std::vector<PointF>& positions);
    void ReadPrompt(const TiXmlElement* button);
    DialogPhrase ReadPhrase(const TiXmlElement* element);
    void WrapPhrase(DialogPhrase& phrase);
    // Running (QelDialogSceneRun.cpp).
    bool StartNow(const std::u16string& id, bool swallowFirstClick);
    void RunningStep(std::uint32_t now);
    void FadeOutStep(std::uint32_t now);
    bool IsLastPhrase() const;
    const DialogPhrase* CurrentPhrase() const;
    DialogPhrase* CurrentPhrase();
    void ShowButtonsFor(bool lastPhrase);
    // Drawing (QelDialogSceneDraw.cpp).
    void DrawPrompt(const SpriteHolder& holder);
    EAniObject* Object(int handle) const { return GetAniObject(handle); }
    EButton* Button(int handle) const;
    void ForgetHandles();

    std::vector<DialogPerson> m_persons;
    std::vector<DialogRecord> m_dialogs;
    std::vector<int> m_panelIndexes;
    std::u16string m_promptFontName;
    std::u16string m_promptText;
    std::u16string m_eventFileName;
    EGameDialogSystem m_eventStore;
    EFont m_fontA;
    EFont m_fontB;
    EFont m_promptFont;
    int m_back = -1;
    int m_skipButton = -1;
    int m_closeButton = -1;
    int m_heroineOverlay = -1;
    int m_heroineBody = -1;
    int m_secondOverlay = -1;
    int m_secondBody = -1;
    int m_startTimer = -1;
    int m_mode = 1;
    DialogPanelLayout m_layout;
    DialogRunState m_run;
};
