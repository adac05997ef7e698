/*
 * Runs the options screens of the main menu and of the game. Both feed their captions through
 * TakeParam and create their controls in Build from a layout of files and places. The controls
 * mirror one ProfileSettings object owned elsewhere: SetSettings fills them from it, while clicks
 * and slider reports write back to it at once. Display changes go straight to the frontend
 * functions, whereas sound and effect volumes are published as events. In all three check boxes
 * animation 0 means on and 1 means off, the reverse of the stored values.
 */
#include "game/frontend/MMOptionsScene.h"

#include "engine/core/GameCodes.h"
#include "engine/core/ProfilesData.h"
#include "engine/data/Strings.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/scene/Font.h"
#include "engine/scene/HorizSpin.h"
#include "engine/scene/SceneMath.h"
#include "game/frontend/CaptionValue.h"
#include "game/frontend/FrontendGame.h"
#include "game/frontend/MenuFiles.h"

#include <cmath>
#include <memory>
#include <new>

namespace {

constexpr std::string_view kOptionsPrefix = "options_";
constexpr std::string_view kNameKey = "options_profile_text";
constexpr std::string_view kRightAligned = "align=0";

// The knob travels 140 pixels while the value runs from 0 to 100.
constexpr int kKnobTravel = 140;
constexpr int kKnobSize = 18;
// Clicks are taken from -20 to 180 across, which reaches past the 140 pixels of knob travel on
// both sides.
constexpr int kClickLeft = -20;
constexpr int kClickTop = -20;
constexpr int kClickWidth = 200;
constexpr int kClickHeight = 40;

} // namespace

CMMOptionsScene::~CMMOptionsScene() = default;

bool CMMOptionsScene::Init() {
    // The parameters go first, so that the name's font and place are known before the host sets a
    // name.
    LoadParams(menufiles::kParamsFile, menufiles::kParamsFormat);
    Build({u"mainmenu/options/im_00.xml",
           u"mainmenu/options/cobj_00.xml",
           u"mainmenu/options/cobj_03.xml",
           u"mainmenu/options/cobj_00_light.xml",
           u"mainmenu/options/cobj_01.xml",
           u"mainmenu/options/cobj_02.xml",
           {666.0f, 436.0f},
           {666.0f, 477.0f},
           {{{784.0f, 510.0f}, {784.0f, 542.0f}, {784.0f, 573.0f}}}});
    m_cues.AddCue(kClickCue, kClickFile, 0);
    return true;
}

void CMMOptionsScene::Build(const Layout& layout) {
    LoadScreen(layout.background, {layout.object0, layout.object1}, {layout.backButton});

    for (std::size_t i = 0; i < m_sliders.size(); ++i) {
        std::unique_ptr<EHorizSpin> spin(new (std::nothrow) EHorizSpin());
        // A slider that cannot be created or loaded is left out and the rest of the screen still
        // works. GetSlider then gives null, which its callers check.
        if (!spin || !spin->Load(layout.slider))
            continue;
        spin->SetRange(0, kKnobTravel, 0);
        spin->SetKnobRect(0, 0, kKnobSize, kKnobSize);
        spin->SetClickRect(kClickLeft, kClickTop, kClickWidth, kClickHeight);
        // The music slider keeps the place its description gives it; the sound slider reports
        // only when its knob is let go or jumps.
        if (i == kSoundSlider)
            spin->SetPositionVector(layout.soundSlider);
        else if (i == kSfxSlider)
            spin->SetPositionVector(layout.sfxSlider);
        spin->SetLiveUpdate(i != kSoundSlider);
        // The reports of all three sliders arrive in OnEvent, which tells them apart by sender.
        spin->Subscribe(CHorizSpinEvent::kType, this);
        // Ownership passes to the scene here and spin is empty afterwards, so all the setting up
        // has to be done above. Only the handle is kept.
        m_sliders[i] = AddObject(std::unique_ptr<EAbstractObject>(std::move(spin)), kKindAni);
    }

    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        m_boxes[i] = CreateObject(layout.checkBox);
        SetObjectParamF(m_boxes[i], kObjPosition, layout.boxes[i].x, layout.boxes[i].y);
    }
    if (frontend::DisplayNeedsFullScreen()) {
        // When the display can only run full screen, the box shows as on and greyed, and
        // OnLButtonDown refuses clicks on it.
        ShowBox(kFullScreenBox, 0);
        SetObjectParam(m_boxes[kFullScreenBox], kObjAlpha, kGreyAlpha, 0);
    } else {
        SetObjectParam(m_boxes[kFullScreenBox], kObjAlpha, 255, 0);
    }
    const bool fullScreen = frontend::IsWindowFullScreen();
    // The box is switched off unless the window is full screen and in a wide mode.
    if (!(fullScreen && frontend::IsWideScreenMode()))
        ShowBox(kWideScreenBox, 1);
    // Wide screen can be chosen only in full screen and where the display offers it; otherwise the
    // box is greyed and off.
    if (fullScreen && frontend::IsWideScreenAvailable()) {
        SetObjectParam(m_boxes[kWideScreenBox], kObjAlpha, 255, 0);
    } else {
        SetObjectParam(m_boxes[kWideScreenBox], kObjAlpha, kGreyAlpha, 0);
        ShowBox(kWideScreenBox, 1);
    }
}

bool CMMOptionsScene::OnParam(const std::string& name, const std::string& value, const std::string& param) {
    TakeParam(name, value, param, true);
    return true;
}

void CMMOptionsScene::TakeParam(const std::string& name, const std::string& value, const std::string& param,
                                bool takeNameFont) {
    // Entries of other screens in the shared file are ignored.
    if (!name.starts_with(kOptionsPrefix))
        return;
    const CaptionValue caption = ParseCaptionValue(value);
    if (name == kNameKey) {
        // Without the name's font Render leaves the name out, which is how a screen asks for no
        // name. The entry is consumed either way and does not become a caption.
        if (takeNameFont) {
            m_nameFont = frontend::MenuFont(WideFromUtf8(caption.font));
            m_namePosition = {static_cast<float>(caption.x), static_cast<float>(caption.y)};
            m_nameColour = caption.colour;
        }
        return;
    }
    // Captions are centred unless their value contains the alignment mark anywhere.
    const bool centred = value.find(kRightAligned) == std::string::npos;
    AddText(WideFromUtf8(caption.font), caption.colour, caption.x, caption.y, WideFromUtf8(param), centred);
}

// Gives null for an index out of range and for an object that is missing or not a slider.
EHorizSpin* CMMOptionsScene::GetSlider(int slider) const {
    if (slider < 0 || slider >= static_cast<int>(m_sliders.size()))
        return nullptr;
    return dynamic_cast<EHorizSpin*>(GetAniObject(m_sliders[static_cast<std::size_t>(slider)]));
}

void CMMOptionsScene::SetProfileName(const std::u16string& name) {
    m_profileName = name;
    // The width is measured only here, not when the font arrives, so the name has to be set after
    // Init to be centred.
    if (m_nameFont)
        m_halfWidth = std::trunc(m_nameFont->GetTextWidth(m_profileName) / 2.0f);
}

void CMMOptionsScene::SetSettings(ProfileSettings* settings) {
    // The pointer is kept and written through later, so the settings must outlive their use here.
    // Null is allowed: the controls keep their state and clicks change no setting.
    m_settings = settings;
    ApplySettingsToControls();
}

int CMMOptionsScene::HandleMessage(int message, int parameter) {
    switch (message) {
    case kMsgMusicTrack:
        // Remembered for the music slider, which sets the volume of this track in OnEvent.
        m_musicTrack = parameter;
        break;
    case kMsgRefreshWideBox:
        RefreshWideBox();
        break;
    case kMsgDisplayModeChanged:
        if (m_settings)
            ApplySettingsToControls();
        break;
    default:
        break;
    }
    // The base scene sees each message too, including those handled above, and its answer is the
    // one returned.
    return CMMBaseScene::HandleMessage(message, parameter);
}

void CMMOptionsScene::ApplySettingsToControls() {
    if (m_settings == nullptr)
        return;
    // The order has to match the slider indices: music, sound, effects.
    const int volumes[] = {m_settings->musicVolume, m_settings->soundVolume, m_settings->sfxVolume};
    for (int i = 0; i < 3; ++i)
        if (EHorizSpin* spin = GetSlider(i))
            spin->SetValue(volumes[i]);
    // The flags hold 1 for on while the boxes show on as animation 0, hence the subtraction: 1
    // gives 0 and 0 gives 1.
    ShowBox(kFullScreenBox, 1 - m_settings->fullscreen);
    ShowBox(kCursorBox, 1 - m_settings->specialCursor);
    ShowBox(kWideScreenBox, 1 - m_settings->widescreen);
}

int CMMOptionsScene::BoxAnimation(int box) const {
    const EAniObject* object = GetAniObject(m_boxes[static_cast<std::size_t>(box)]);
    return object ? object->GetCurrentAnimation() : -1;
}

void CMMOptionsScene::ShowBox(int box, int animation) {
    SetObjectParam(m_boxes[static_cast<std::size_t>(box)], kObjPlay, animation, -1);
}

void CMMOptionsScene::FlipBox(int box) {
    // Any state other than 0, including -1 for a missing box, leads to animation 0.
    ShowBox(box, BoxAnimation(box) == 0 ? 1 : 0);
}

bool CMMOptionsScene::BoxContains(int box, int x, int y) {
    EAniObject* object = GetAniObject(m_boxes[static_cast<std::size_t>(box)]);
    if (object == nullptr)
        return false;
    const platform::gfx::Rect rect = object->GetScreenRect();
    // The left and top edges belong to the box, the right and bottom ones do not: with edges at 10
    // and 30, x 10 hits and x 30 misses.
    return engine::HalfOpenRectContains(rect.left, rect.top, rect.right, rect.bottom, x, y);
}

void CMMOptionsScene::RefreshWideBox() {
    if (frontend::IsWindowFullScreen() && frontend::IsWideScreenAvailable()) {
        // Only the strength comes back here; the tick is left as it is. In the other case the box
        // is switched off as well, but the stored setting stays.
        SetObjectParam(m_boxes[kWideScreenBox], kObjAlpha, 255, 0);
    } else {
        SetObjectParam(m_boxes[kWideScreenBox], kObjAlpha, kGreyAlpha, 0);
        ShowBox(kWideScreenBox, 1);
    }
}

// Reads m_settings without a check, so callers must have made sure it is set. It also uses the
// widescreen flag as it stands, so that flag must be updated first.
void CMMOptionsScene::ApplyFullScreenMode() {
    int width = ERenderWindow::kLogicalWidth;
    int height = ERenderWindow::kLogicalHeight;
    if (m_settings->widescreen != 0) {
        int desktopWidth = 0;
        int desktopHeight = 0;
        frontend::GetDesktopSize(desktopWidth, desktopHeight);
        // The desktop size is used only when it is at least as high as the logical screen. The
        // sizes start at 0, so an unanswered query also falls back to the logical size.
        if (desktopHeight >= ERenderWindow::kLogicalHeight) {
            width = desktopWidth;
            height = desktopHeight;
        }
    }
    frontend::ChangeDisplayMode(width, height, true);
}

int CMMOptionsScene::OnLButtonDown(int x, int y, int keys) {
    CMMBaseScene::OnLButtonDown(x, y, keys);
    // Without settings there is nothing to write to, so only the base scene gets the click.
    if (m_settings == nullptr)
        return -1;

    if (BoxContains(kCursorBox, x, y)) {
        // The box is flipped first and its new animation read back as the choice. If it now shows
        // 0, the command gets 0 and specialCursor becomes 1.
        FlipBox(kCursorBox);
        const int animation = BoxAnimation(kCursorBox);
        frontend::PostCommand(kCmdSetSystemCursor, animation);
        m_settings->specialCursor = 1 - animation;
        OnCursorOptionChanged(m_settings->specialCursor != 0);
        return 0;
    }

    if (BoxContains(kFullScreenBox, x, y) && !frontend::DisplayNeedsFullScreen()) {
        FlipBox(kFullScreenBox);
        const bool on = BoxAnimation(kFullScreenBox) == 0;
        if (!on) {
            // Wide screen does not apply in a window, so the flag is put aside and cleared. With
            // widescreen at 1, leaving full screen stores 1 and sets 0, and coming back restores
            // 1.
            m_settings->memberWideForFullscreen = m_settings->widescreen;
            m_settings->widescreen = 0;
            frontend::ChangeDisplayMode(ERenderWindow::kLogicalWidth, ERenderWindow::kLogicalHeight, false);
        } else {
            // Restored before the mode change, because ApplyFullScreenMode picks the size from
            // this flag.
            m_settings->widescreen = m_settings->memberWideForFullscreen;
            ApplyFullScreenMode();
        }
        m_settings->fullscreen = on ? 1 : 0;
        // The wide box follows the new state: on only when full screen is on and the restored flag
        // is set.
        ShowBox(kWideScreenBox, on && m_settings->widescreen != 0 ? 0 : 1);
        SetObjectParam(m_boxes[kWideScreenBox], kObjAlpha, on && frontend::IsWideScreenAvailable() ? 255 : kGreyAlpha,
                       0);
        OnFullScreenOptionChanged(m_settings->fullscreen != 0);
        return 0;
    }

    if (m_settings->fullscreen != 0 && frontend::IsWideScreenAvailable() && BoxContains(kWideScreenBox, x, y)) {
        FlipBox(kWideScreenBox);
        m_settings->widescreen = 1 - m_settings->widescreen;
        // The remembered value follows each direct choice, so that a later trip through windowed
        // mode brings back the latest one.
        m_settings->memberWideForFullscreen = m_settings->widescreen;
        ApplyFullScreenMode();
        OnWideScreenOptionChanged(m_settings->widescreen != 0);
        return 0;
    }

    // A click on none of the boxes copies the slider values into the settings. A missing slider
    // keeps the volume already stored. The result is -1 here, against 0 for a click that a box has
    // used.
    const int volumes[] = {m_settings->musicVolume, m_settings->soundVolume, m_settings->sfxVolume};
    int* fields[] = {&m_settings->musicVolume, &m_settings->soundVolume, &m_settings->sfxVolume};
    for (int i = 0; i < 3; ++i) {
        const EHorizSpin* spin = GetSlider(i);
        *fields[i] = spin ? spin->GetValue() : volumes[i];
    }
    return -1;
}

bool CMMOptionsScene::OnEvent(void* sender, event_system::CEvent* event) {
    // A missing slider gives a null pointer in the comparisons below, so a null sender has to be
    // turned away first or it would match.
    if (sender == nullptr || event == nullptr)
        return false;
    const auto* report = dynamic_cast<CHorizSpinEvent*>(event);
    if (report == nullptr)
        return true;
    const int value = report->m_value;
    // Each report also goes into the settings at once, so that leaving the screen any way keeps it.
    if (sender == static_cast<event_system::CEventPublisher*>(GetSlider(kMusicSlider))) {
        // The slider's 0 to 100 becomes 0 to 1, so 75 gives 0.75. The music changes even without
        // settings; only the storing needs them.
        frontend::SetMusicTrackVolume(m_musicTrack, static_cast<float>(value) / 100.0f);
        if (m_settings)
            m_settings->musicVolume = value;
    } else if (m_settings && sender == static_cast<event_system::CEventPublisher*>(GetSlider(kSoundSlider))) {
        m_settings->soundVolume = value;
        // Sound and effect volumes are not applied here but passed on to whoever subscribed to
        // this screen. The event is a local object and ends with this block.
        CMMOptionsSceneEvent out(CMMOptionsSceneEvent::kSoundVolume, value);
        Publish(Publisher(), &out);
    } else if (m_settings && sender == static_cast<event_system::CEventPublisher*>(GetSlider(kSfxSlider))) {
        m_settings->sfxVolume = value;
        CMMOptionsSceneEvent out(CMMOptionsSceneEvent::kSfxVolume, value);
        Publish(Publisher(), &out);
    }
    return true;
}

// The click sounds the same whether the option goes on or off, so the new state is not used.
void CMMOptionsScene::OnCursorOptionChanged(bool) {
    m_cues.Play(kClickCue);
}

void CMMOptionsScene::OnFullScreenOptionChanged(bool) {
    m_cues.Play(kClickCue);
}

void CMMOptionsScene::OnWideScreenOptionChanged(bool) {
    m_cues.Play(kClickCue);
}

void CMMOptionsScene::BeforeDrawText(MenuText& caption) {
    // The spacing is a state of the font itself, so AfterDrawText must set it back to 0, or later
    // text in the same font would be spread out too.
    if (caption.font)
        caption.font->SetLetterSpacing(1);
}

void CMMOptionsScene::AfterDrawText(MenuText& caption) {
    if (caption.font)
        caption.font->SetLetterSpacing(0);
}

void CMMOptionsScene::Render(const SpriteHolder& holder) {
    CMMBaseScene::Render(holder);
    // The controls come after the base scene so that they lie over the background, and the name
    // comes last.
    for (int handle : m_sliders)
        DrawObject(holder, handle);
    for (int handle : m_boxes)
        DrawObject(holder, handle);
    if (!m_nameFont)
        return;
    const PointF at{m_namePosition.x - m_halfWidth, m_namePosition.y};
    // First the shadow in black, one pixel right and down, then the name itself in the colour from
    // the parameter file.
    m_nameFont->SetColor(0xFF000000u, true);
    m_nameFont->DrawText(holder, m_profileName, {at.x + 1.0f, at.y + 1.0f}, 0);
    m_nameFont->SetColor(m_nameColour, true);
    m_nameFont->DrawText(holder, m_profileName, at, 0);
}

void CMMOptionsScene::Update(std::uint32_t now) {
    CMMBaseScene::Update(now);
    // Only the sliders are advanced here; the boxes change through ShowBox.
    for (int handle : m_sliders)
        UpdateObject(now, handle);
}

CIGOptionsScene::~CIGOptionsScene() = default;

bool CIGOptionsScene::Init() {
    LoadParams(menufiles::kParamsFile, menufiles::kParamsFormat);
    // The arrangement is that of the main menu's screen, with each place moved 237 left and 165
    // up: 666, 436 becomes 429, 271.
    Build({u"mainmenu/ingame/options/im_00.xml",
           u"mainmenu/ingame/options/cobj_00.xml",
           u"mainmenu/ingame/options/cobj_03.xml",
           u"mainmenu/ingame/options/cobj_00_light.xml",
           u"mainmenu/ingame/options/cobj_01.xml",
           u"mainmenu/ingame/options/cobj_02.xml",
           {429.0f, 271.0f},
           {429.0f, 312.0f},
           {{{547.0f, 345.0f}, {547.0f, 377.0f}, {547.0f, 408.0f}}}});
    // This Init fills m_ownCues and not m_cues, so the three handlers below have to play from
    // m_ownCues to be heard.
    m_ownCues.AddCue(kClickCue, kClickFile, 0);
    return true;
}

bool CIGOptionsScene::OnParam(const std::string& name, const std::string& value, const std::string& param) {
    // The in-game screen shows no player's name.
    TakeParam(name, value, param, false);
    return true;
}

void CIGOptionsScene::OnCursorOptionChanged(bool) {
    m_ownCues.Play(kClickCue);
}

void CIGOptionsScene::OnFullScreenOptionChanged(bool) {
    m_ownCues.Play(kClickCue);
}

void CIGOptionsScene::OnWideScreenOptionChanged(bool) {
    m_ownCues.Play(kClickCue);
}
