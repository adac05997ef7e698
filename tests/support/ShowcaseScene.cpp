/*
 * Builds a scene from a parameter file and runs it to show what the engine's objects can do. Init
 * hands the entries in file order to Build, which checks their numbers, creates the objects and
 * starts them; a refused entry is logged and counted while the rest go on. Objects and texts share
 * one draw list, so Render paints them in file order. Update then drives timers, objects and
 * sounds, and acts on the button's click and on the video flag that OnEvent sets.
 */
#include "tests/support/ShowcaseScene.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/Log.h"
#include "engine/data/ObjectParamsLoader.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/scene/AviObject.h"
#include "engine/scene/EditField.h"
#include "engine/scene/Font.h"
#include "engine/scene/FontCache.h"
#include "engine/scene/HorizSpin.h"
#include "engine/scene/ParticleSystem2d.h"
#include "platform/Input.h"

#include <charconv>
#include <new>
#include <numbers>

namespace {

constexpr const char* kLayoutName = "showcase_init_params.xml";
constexpr const char16_t* kLayoutPath = u"data\\scr_eng\\%s";
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// The entries of a parameter file, in order.
class LayoutReader : public ObjectParamsLoader {
public:
    struct Item {
        std::string name;
        std::string value;
        std::string param;
    };
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override {
        items.push_back({name, value, param});
        return true;
    }
    std::vector<Item> items;
};

// Exactly count comma-separated integers; false for anything else.
bool ParseInts(const std::string& text, std::size_t count, std::vector<int>& out) {
    out.clear();
    const char* p = text.data();
    const char* end = p + text.size();
    // The <= lets a text that is empty or ends in a comma reach from_chars once more, which finds
    // no digits and fails. So "3,4" gives 3 and 4, while "3,4," is refused. Spaces are refused
    // too.
    while (p <= end) {
        int value = 0;
        const auto [next, error] = std::from_chars(p, end, value);
        if (error != std::errc())
            return false;
        out.push_back(value);
        if (next == end)
            break;
        if (*next != ',')
            return false;
        p = next + 1;
    }
    return out.size() == count;
}

// Eight hex digits, AARRGGBB.
bool ParseColour(const std::string& text, std::uint32_t& out) {
    if (text.size() != 8)
        return false;
    // The whole text has to be used up: "FF00FF0G" stops at the G and is refused, though out has
    // been written by then.
    const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
    return error == std::errc() && next == text.data() + text.size();
}

// Fade and pulse times packed as the objects take them: delay in the high half.
std::uint32_t PackedTime(int delayMs, int durationMs) {
    // A delay of 500 (0x01F4) and a duration of 2000 (0x07D0) give 0x01F407D0. The masks cut
    // larger values, so Build checks both against 0xFFFF first.
    return (static_cast<std::uint32_t>(delayMs & 0xFFFF) << 16) | static_cast<std::uint32_t>(durationMs & 0xFFFF);
}

bool InByteRange(int value) {
    return value >= 0 && value <= 255;
}

} // namespace

ShowcaseScene::ShowcaseScene(EGame* game) : m_game(game) {}

ShowcaseScene::~ShowcaseScene() {
    // The objects go before the listener part of this scene does.
    RemoveAllObjects(true);
}

// A scene made without a game falls back on the global one. That may be null as well, so the
// callers here test the result.
EGame* ShowcaseScene::Game() const {
    return m_game ? m_game : GetGame();
}

void ShowcaseScene::Quit() {
    if (EGame* game = Game())
        game->Quit();
}

EFont* ShowcaseScene::FindFont(const char16_t* name) const {
    if (name == nullptr)
        return nullptr;
    if (EGame* game = Game())
        return game->GetFontCache().GetFont(name);
    // Without a game the current font cache serves, so texts do not depend on a game object.
    EFontCache* fonts = EFontCache::Current();
    return fonts ? fonts->GetFont(name) : nullptr;
}

// The result tells whether the file could be read. Skipped entries leave it true and show in
// m_skippedCount and the log.
bool ShowcaseScene::Init() {
    LayoutReader layout;
    if (!layout.LoadParams(kLayoutFile, kLayoutPath)) {
        engine::LogWarning("%s: the showcase layout cannot be read", kLayoutName);
        return false;
    }
    for (const LayoutReader::Item& item : layout.items) {
        ++m_entryCount;
        if (!Build(Entry{item.name, item.value, item.param})) {
            ++m_skippedCount;
            engine::LogWarning("%s: entry \"%s\" (%s, %s) is skipped", kLayoutName, item.name.c_str(),
                               item.value.c_str(), item.param.c_str());
        }
    }
    return true;
}

// Hands the object over to the scene, then places it and enters it for updating and drawing.
// Callers get it back through its handle. On -1 it has been neither placed nor entered in the two
// lists.
int ShowcaseScene::AddShownObject(std::unique_ptr<EAniObject> object, const std::string& name, float x, float y) {
    const int handle = AddLoadedObject(std::move(object), WideFromUtf8(name), kKindAni);
    EAniObject* added = GetAniObject(handle);
    if (added == nullptr)
        return -1;
    added->SetPosition(x, y);
    AddToUpdateList(handle);
    // The -1 marks the entry as an object without a text; AddText fills the pair the other way
    // round.
    m_drawItems.push_back({handle, -1});
    return handle;
}

int ShowcaseScene::AddShown(const std::string& description, float x, float y) {
    return AddShownObject(std::unique_ptr<EAniObject>(new (std::nothrow) EAniObject()), description, x, y);
}

// Turns one entry into an object, a text, a sound or a command; false makes Init count it as
// skipped. Checks on the numbers come before the object is created. Checks that need the loaded
// object, such as the animation's index, come after, so an entry refused there still leaves its
// picture in the scene.
bool ShowcaseScene::Build(const Entry& entry) {
    const std::string& kind = entry.kind;
    std::vector<int> n;
    // numbers fills n and at reads it without a range check, so numbers has to succeed before at
    // is used.
    auto numbers = [&](std::size_t count) { return ParseInts(entry.param, count, n); };
    auto at = [&](std::size_t i) { return static_cast<float>(n[i]); };

    // A text entry looks up its id at once, so the texts entry has to stand before it in the file.
    if (kind == "texts")
        return ETextTable::Instance().Load(u"rus", WideFromUtf8(entry.value)) == 0;
    if (kind == "object")
        return numbers(2) && AddShown(entry.value, at(0), at(1)) != -1;
    if (kind == "play") {
        if (!numbers(4) || n[3] == 0 || n[3] < -1)
            return false;
        // This relies on GetAniObject answering null for the -1 of a failed load.
        EAniObject* object = GetAniObject(AddShown(entry.value, at(0), at(1)));
        if (object == nullptr || n[2] < 0 || n[2] >= object->GetAnimationCount())
            return false;
        object->PlayAnimation(n[2], n[3]);
        return true;
    }
    if (kind == "move") {
        if (!numbers(5) || n[4] <= 0)
            return false;
        EAniObject* object = GetAniObject(AddShown(entry.value, at(0), at(1)));
        if (object == nullptr)
            return false;
        // For "10,20,300,20,1500" the object is placed at (10, 20) and sent to (300, 20), with
        // 1500 as the last argument.
        object->MoveTo(at(2), at(3), n[4]);
        return true;
    }
    if (kind == "fade") {
        // The ranges are checked before the values are narrowed: an alpha of 256 or a time of
        // 65536 would turn into 0. The delay may be 0, the duration may not.
        if (!numbers(5) || !InByteRange(n[2]) || n[3] < 0 || n[3] > 0xFFFF || n[4] <= 0 || n[4] > 0xFFFF)
            return false;
        EAniObject* object = GetAniObject(AddShown(entry.value, at(0), at(1)));
        return object && object->FadeTo(static_cast<std::uint8_t>(n[2]), PackedTime(n[3], n[4]));
    }
    if (kind == "pulse") {
        // The numbers are place, two alphas, delay and duration: "10,10,255,64,0,800" pulses with
        // 255 and 64 and a packed time of 800.
        if (!numbers(6) || !InByteRange(n[2]) || !InByteRange(n[3]) || n[4] < 0 || n[4] > 0xFFFF || n[5] <= 0 ||
            n[5] > 0xFFFF)
            return false;
        EAniObject* object = GetAniObject(AddShown(entry.value, at(0), at(1)));
        return object && object->PulseAlpha(static_cast<std::uint8_t>(n[2]), static_cast<std::uint8_t>(n[3]),
                                            PackedTime(n[4], n[5]));
    }
    if (kind == "rotate") {
        if (!numbers(4) || n[3] <= 0)
            return false;
        EAniObject* object = GetAniObject(AddShown(entry.value, at(0), at(1)));
        if (object == nullptr)
            return false;
        // The file gives whole degrees and the object takes radians: 90 becomes about 1.571.
        object->RotateTo(at(2) * kRadiansPerDegree, n[3]);
        return true;
    }
    if (kind == "spin") {
        if (!numbers(3))
            return false;
        EAniObject* object = GetAniObject(AddShown(entry.value, at(0), at(1)));
        if (object == nullptr)
            return false;
        // The fixed -1 stands where a rotate entry passes its time, so a spin entry has one number
        // less.
        object->RotateTo(at(2) * kRadiansPerDegree, -1);
        return true;
    }
    if (kind == "pause") {
        if (!numbers(4) || n[3] <= 0)
            return false;
        // The handle is kept, not just the pointer, because OnTimer has to find the object again
        // later.
        const int handle = AddShown(entry.value, at(0), at(1));
        EAniObject* object = GetAniObject(handle);
        if (object == nullptr || n[2] < 0 || n[2] >= object->GetAnimationCount())
            return false;
        object->PlayAnimation(n[2], -1);
        const int timer = AddTimer(n[3], true, false);
        if (timer == -1)
            return false;
        // The timer's index ties it to this cycle. The object is playing now, so paused starts as
        // false and the first firing pauses it.
        m_pauses.push_back({timer, handle, n[3], false});
        return true;
    }
    if (kind == "button") {
        // There is room for one button, as GetButton finds it by this single handle. A second
        // entry is refused; after a failed load the handle is still -1 and a later entry may try
        // again.
        if (!numbers(2) || m_button != -1)
            return false;
        m_button = AddShownObject(std::unique_ptr<EAniObject>(new (std::nothrow) EButton()), entry.value, at(0), at(1));
        return m_button != -1;
    }
    if (kind == "slider") {
        // The numbers are the place, the three arguments of SetRange and the starting value. As
        // with the button, one slider is allowed.
        if (!numbers(6) || m_slider != -1)
            return false;
        m_slider =
            AddShownObject(std::unique_ptr<EAniObject>(new (std::nothrow) EHorizSpin()), entry.value, at(0), at(1));
        auto* slider = dynamic_cast<EHorizSpin*>(GetAniObject(m_slider));
        if (slider == nullptr || slider->GetAnimationCount() < 3)
            return false;
        // The knob's and the track's sizes are those of their pictures.
        slider->PlayAnimation(1, -1);
        // The size is that of the animation being played, so the knob is measured while 1 plays
        // and the track after 0 has started. Measuring the track last leaves the slider on
        // animation 0.
        const PointF knob = slider->GetFrameSize();
        slider->PlayAnimation(0, -1);
        const PointF track = slider->GetFrameSize();
        slider->SetRange(n[2], n[3], n[4]);
        slider->SetKnobRect(0, 0, static_cast<int>(knob.x), static_cast<int>(knob.y));
        // The area for clicks joins the track's width with the knob's height and starts at n[4],
        // the same number that went into SetRange.
        slider->SetClickRect(0, n[4], static_cast<int>(track.x), static_cast<int>(knob.y));
        slider->SetValue(n[5]);
        // Subscribing last keeps events of the set-up above from reaching OnEvent. The cast picks
        // the same base that OnEvent compares the sender with.
        static_cast<event_system::CEventPublisher*>(slider)->Subscribe(CHorizSpinEvent::kType, this);
        return true;
    }
    if (kind == "edit_field") {
        if (!numbers(2) || m_editField != -1)
            return false;
        m_editField =
            AddShownObject(std::unique_ptr<EAniObject>(new (std::nothrow) CEditField()), entry.value, at(0), at(1));
        return m_editField != -1;
    }
    if (kind == "text") {
        std::vector<int> place;
        // The colour is hexadecimal and has to be split off before the place is parsed:
        // "40,60,FFFFFFFF" gives the place 40, 60 and the colour FFFFFFFF.
        const std::size_t lastComma = entry.param.rfind(',');
        if (lastComma == std::string::npos || !ParseInts(entry.param.substr(0, lastComma), 2, place))
            return false;
        return AddText(entry.value, place, entry.param.substr(lastComma + 1));
    }
    if (kind == "particles") {
        // Other modes are refused here because SetUpParticles treats whatever is not additive as
        // normal blending.
        if (!numbers(3) || (n[2] != 0 && n[2] != ParticleSystem2d::kBlendAdditive))
            return false;
        auto* particles = dynamic_cast<ParticleSystem2d*>(GetAniObject(AddShownObject(
            std::unique_ptr<EAniObject>(new (std::nothrow) ParticleSystem2d()), entry.value, at(0), at(1))));
        if (particles == nullptr)
            return false;
        SetUpParticles(*particles, n[2]);
        return true;
    }
    if (kind == "video") {
        if (!numbers(2) || m_video != -1)
            return false;
        m_video =
            AddShownObject(std::unique_ptr<EAniObject>(new (std::nothrow) CAVIObject()), entry.value, at(0), at(1));
        CAVIObject* video = GetVideo();
        if (video == nullptr)
            return false;
        // The subscription comes before the start, so the end of the first run cannot be missed.
        static_cast<event_system::CEventPublisher*>(video)->Subscribe(CAVIObject::kEventVideoEnded, this);
        video->PlayAnimation(0, -1);
        ++m_videoStarts;
        return true;
    }
    // Cues are just registered here; Update, OnKeyDown and OnEvent play them later.
    if (kind == "sound")
        return !entry.param.empty() && m_sounds.AddCue(WideFromUtf8(entry.param), WideFromUtf8(entry.value), 0) != -1;
    if (kind == "music") {
        int track = -1;
        // The whole value has to be a number from 0 to 2: "1a" is refused because parsing stops
        // before its end. Music goes through the game, so without one the entry is skipped.
        const auto [next, error] = std::from_chars(entry.value.data(), entry.value.data() + entry.value.size(), track);
        EGame* game = Game();
        if (error != std::errc() || next != entry.value.data() + entry.value.size() || track < 0 || track > 2 ||
            game == nullptr)
            return false;
        game->Command(kCmdPlayMusic, track);
        return true;
    }
    return false;
}

// Both lists are extended after the last check, so a refused text leaves nothing behind. place has
// to hold two numbers, which Build has made sure of.
bool ShowcaseScene::AddText(const std::string& id, const std::vector<int>& place, const std::string& colour) {
    TextItem item;
    if (!ParseColour(colour, item.argb))
        return false;
    const std::u16string wideId = WideFromUtf8(id);
    ETextTable& table = ETextTable::Instance();
    item.text = table.GetText(wideId);
    // The table answers an unknown id with the id itself.
    if (item.text == wideId)
        return false;
    // The font's name is the parameter stored with the text in the table.
    item.font = FindFont(table.GetParam(wideId));
    if (item.font == nullptr)
        return false;
    item.x = static_cast<float>(place[0]);
    item.y = static_cast<float>(place[1]);
    m_texts.push_back(std::move(item));
    // The item is named by its index, which stays valid while the list grows: the first text gives
    // {-1, 0}.
    m_drawItems.push_back({-1, static_cast<int>(m_texts.size()) - 1});
    return true;
}

// The emitter's look is set by code: a falling fountain of warm sparks with normal blending,
// a slow cloud of glowing flares with additive blending.
void ShowcaseScene::SetUpParticles(ParticleSystem2d& particles, int blendMode) {
    constexpr float kDegrees = kRadiansPerDegree;
    particles.SetBlendMode(blendMode);
    if (blendMode == ParticleSystem2d::kBlendAdditive) {
        particles.SetRate(40);
        particles.SetLifeRange(1200, 2400);
        particles.SetSpeedRange(20, 70);
        // The flares leave in the full circle of directions.
        particles.SetAngleRange(0.0f, 360.0f * kDegrees, false);
        particles.SetAlphas(200, 120, 0);
        particles.SetScaleRange(0.6f, 1.8f);
        particles.SetSpinRange(0.0f, 0.0f);
    } else {
        particles.SetRate(80);
        particles.SetLifeRange(900, 1600);
        particles.SetSpeedRange(120, 200);
        // The sparks leave in a fan 50 degrees wide, centred on 270, and gravity then bends their
        // paths.
        particles.SetAngleRange(245.0f * kDegrees, 295.0f * kDegrees, false);
        particles.SetGravity(90.0f);
        particles.SetAlphas(255, 220, 0);
        particles.SetScaleRange(0.9f, 0.3f);
        particles.SetColors(0xFFFFF0A0u, 0xFFFF9030u, 0xFFC02010u);
        particles.SetSpinRange(0.0f, 0.0f);
    }
    // The emitter starts after its settings are complete, so the first particles already have
    // them.
    particles.Start(-1);
}

void ShowcaseScene::Update(std::uint32_t now) {
    if (!m_pointerShown) {
        // The game hides the pointer for the first scene after building it; the showcase is used.
        m_pointerShown = true;
        if (EGame* game = Game())
            game->Command(kCmdSetCursorKind, 0);
    }
    // Timers go first, so a pause or restart made in OnTimer already holds for this update of the
    // objects. The click is asked for after that update, and the sounds come last so that a cue
    // started in this pass is included.
    UpdateTimers(now);
    UpdateObjects(now);
    if (EButton* button = GetButton(); button && button->WasClicked())
        m_sounds.Play(kClickCue);
    if (m_videoEnded) {
        // The clip stops itself right after announcing its end, so it starts again from here.
        m_videoEnded = false;
        if (CAVIObject* video = GetVideo()) {
            video->PlayAnimation(0, -1);
            ++m_videoStarts;
        }
    }
    m_sounds.Update(now);
}

void ShowcaseScene::Render(const SpriteHolder& holder) {
    // Later entries are painted over earlier ones, so the order in the layout file decides what
    // covers what.
    for (const DrawItem& item : m_drawItems) {
        if (item.handle != -1) {
            DrawObject(holder, item.handle);
            continue;
        }
        TextItem& text = m_texts[static_cast<std::size_t>(item.text)];
        // The fonts are shared with the whole game: each text sets its own colour.
        text.font->SetColor(text.argb, true);
        text.font->DrawTextAt(holder, text.text, text.x, text.y, 0);
    }
}

void ShowcaseScene::OnTimer(int index) {
    for (PauseCycle& cycle : m_pauses) {
        if (cycle.timer != index)
            continue;
        if (EAniObject* object = GetAniObject(cycle.handle)) {
            // With a span of 1000 the object plays for 1000 ms, rests for 1000 ms and so on, as
            // each firing flips the state.
            cycle.paused = !cycle.paused;
            if (cycle.paused)
                object->Pause();
            else
                object->PlayAnimation(object->GetCurrentAnimation(), -1);
        }
        // The timer is started again by hand after each firing; without this the cycle would stop
        // in its current state.
        StartTimer(index, cycle.spanMs, false);
    }
}

// Closing the window ends the game; the answer is -1 for this message as for the others.
int ShowcaseScene::OnMessage(int message, int) {
    if (message == kMsgCloseWindow)
        Quit();
    return -1;
}

void ShowcaseScene::OnKeyDown(int keyCode, int keyData) {
    // Escape ends here and does not reach the base class. Return plays its sound and then goes on
    // to the base class like other keys.
    if (keyCode == platform::input::kVkEscape) {
        Quit();
        return;
    }
    if (keyCode == platform::input::kVkReturn)
        if (CEditField* field = GetEditField(); field && field->HasFocus())
            m_sounds.Play(kChimeCue);
    EAbstractScene::OnKeyDown(keyCode, keyData);
}

bool ShowcaseScene::OnEvent(void* sender, event_system::CEvent* event) {
    if (sender == nullptr || event == nullptr)
        return false;
    // The sender is an untyped pointer, and the publisher part of an object can have another
    // address than the object, hence the cast before comparing. The event can be taken as a
    // CHorizSpinEvent because the scene subscribes to that type alone on the slider.
    if (EHorizSpin* slider = GetSlider(); slider && sender == static_cast<event_system::CEventPublisher*>(slider)) {
        // Dragging publishes at the release, a click on the track at once.
        if (EGame* game = Game())
            game->Command(kCmdApplyMusicVolume, static_cast<CHorizSpinEvent*>(event)->m_value);
        m_sounds.Play(kNoiseCue);
        return true;
    }
    if (CAVIObject* video = GetVideo(); video && sender == static_cast<event_system::CEventPublisher*>(video)) {
        // Just a flag is set here; the next Update clears it and starts the clip again.
        m_videoEnded = true;
        return true;
    }
    return false;
}

// This getter and the three below look the object up on each call and give null when the layout
// had no such entry, so callers test the result.
EButton* ShowcaseScene::GetButton() const {
    return dynamic_cast<EButton*>(GetAniObject(m_button));
}

EHorizSpin* ShowcaseScene::GetSlider() const {
    return dynamic_cast<EHorizSpin*>(GetAniObject(m_slider));
}

CEditField* ShowcaseScene::GetEditField() const {
    return dynamic_cast<CEditField*>(GetAniObject(m_editField));
}

CAVIObject* ShowcaseScene::GetVideo() const {
    return dynamic_cast<CAVIObject*>(GetAniObject(m_video));
}
