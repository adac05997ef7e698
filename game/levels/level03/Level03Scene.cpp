/*
 * Runs one level as a mode machine: m_stage decides what Update advances, what Render draws and
 * where a press goes. Init reads the parameter file, creates the level's objects, opens the start
 * mode and then prepares the fonts and texts. The closing of the first letter crosses several
 * frames: its fade sets a flight stage, the flight moves the item emitter, and the landing calls
 * FinishSchemeFlight. Scene objects are held by integer handles and looked up again at each use,
 * so a missing object is met by a null check.
 */
#include "game/levels/level03/Level03Scene.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/Log.h"
#include "engine/data/Random.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/scene/MoveObject.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/interface/HintParticles.h"
#include "game/levels/level03/Level03Names.h"

#include <memory>

using namespace level03;

namespace {

constexpr const char16_t* kLetterFontFile = u"myriadpro_cond_italyc_19_dnevnik.xml";
// Used both to wrap the letter and to justify it. The two must stay equal, or justified lines
// would be stretched to a width other than the one they were broken for.
constexpr float kLetterWidth = 262.0f;
constexpr float kNoteWidth = 280.0f;

// The cues in the order Init registers them.
constexpr SoundCueRow kCueFiles[] = {
    {kCueTick1, u"sounds/01/s2_000-1.ogg", kCueEffects},
    {kCueTick2, u"sounds/01/s2_000-2.ogg", kCueEffects},
    {kCueWireCut, u"sounds/01/sm4_0_000.ogg", 0},
    {kCueHat, u"sounds/01/sg_007.ogg", 0},
    {kCueVase, u"sounds/01/s4_000.ogg", 0},
    {kCuePliers, u"sounds/01/s4_001.ogg", 0},
    {kCueKnife, u"sounds/01/sg_031.ogg", 0},
    {kCueScrews, u"sounds/01/sg_011.ogg", 0},
    {kCueHanger, u"sounds/01/sg_007.ogg", 0},
    {kCueChest, u"sounds/01/sg_005.ogg", 0},
    {kCueTableBox, u"sounds/01/sg_005.ogg", 0},
    {kCueStreet, u"sounds/01/s4_002.ogg", kCueEffects | kCueLoop},
    {kCueLetter, u"sounds/01/si_001.ogg", 0},
    {kCueNeedItem, u"sounds/01/sg_003.ogg", 0},
    {kCueSteps, u"sounds/01/sg_015.ogg", 0},
    {kCueStorage, u"sounds/01/sg_006.ogg", 0},
    {kCueChipTurn, u"sounds/01/sg_014.ogg", 0},
    {kCueFlowerKey, u"sounds/01/sg_011.ogg", 0},
    {kCueLatches, u"sounds/01/sg_014.ogg", 0},
    {kCueSideLocks, u"sounds/01/sg_011.ogg", 0},
    {kCueSafeSlide, u"sounds/01/sg_011.ogg", 0},
    {kCueSafeTop, u"sounds/01/sg_006.ogg", 0},
};

// The half key lies in this part of the safe screen (left, top, right, bottom).
constexpr Box kHalfKeyBox{299, 519, 435, 620};

} // namespace

// The grids start zeroed by their declarations, so they are filled with -1 here, the value the
// other handles use for "none". m_pressed and m_highlight keep their zeros, which mean not pressed
// and not lit.
Level003Scene::Level003Scene() {
    for (auto* grid : {&m_buttons, &m_cells, &m_cellContent})
        for (auto& row : *grid)
            row.fill(-1);
    // The default goes in before TakeStartStage, so a stage chosen there replaces the start comics
    // and is not overwritten by them.
    m_stage = kModeStartComics;
    TakeStartStage(false);
    EMinigameHelpScene::StartHintCharge();
    // Tested only after the start stage is settled: the room is the one mode that begins without
    // interaction being switched off here.
    if (m_stage != kModeRoom)
        SetInteractive(false);
    m_pulseTimer = AddTimer(1000, true, true);
}

// During destruction the virtual call resolves to this class's own version, and it runs while the
// members still exist.
Level003Scene::~Level003Scene() {
    RemoveAllObjects(true);
}

// ---- Small helpers ----

void Level003Scene::ChangeTo(const char16_t* screenId, int fade) {
    // ChangeScreen takes a pointer to a string, so the literal is wrapped in a local that lives
    // until the end of this function.
    const std::u16string id(screenId);
    ChangeScreen(&id, fade, nullptr, false, true);
}

void Level003Scene::GoTo(const char16_t* screenId) {
    GoToScreen(screenId, 500, nullptr, false, true);
}

// The centre of the item's inventory place; the screen centre when it has none.
PointF Level003Scene::ItemPlace(const char16_t* itemId) {
    // An unknown item and an item without a slot both end as slot -1, which leaves 512, 384 in
    // place. A result is therefore given for any id.
    CScreenItem* item = FindItem(itemId, -1, false);
    const int slot = item ? InterfacePanelScene::FindItemSlot(item, 0, true) : -1;
    int x = 512;
    int y = 384;
    if (slot != -1)
        InterfacePanelScene::GetSlotPositionInt(0, true, slot, x, y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

void Level003Scene::SetLightShown(bool shown) {
    // Does nothing when the handle finds no object, so it may be called before the emitter is
    // created.
    if (EAniObject* light = GetAniObject(m_lightEmitter))
        light->SetVisible(shown);
}

// ---- Parameters ----

bool Level003Scene::ReadOwnParam(const std::string& name, const std::string& value, const std::string& param) {
    // Returning true marks a parameter as taken, even when its value is dropped; the false at the
    // end reports a name this level does not know. The period is kept in m_hintPeriod as well as
    // applied, because Init has to apply it a second time.
    if (name == "hint_progress_speed") {
        m_hintPeriod = level_family::ReadInt(value);
        EMinigameHelpScene::SetHintPeriod(m_hintPeriod);
        return true;
    }
    // Accepted but without effect in this level, so the name does not count as unknown.
    if (name == "hint_blink_period_time")
        return true;
    // The new page becomes the target of the strings that follow, so in the parameter file a page
    // has to come before its strings.
    if (name == "add_note_page") {
        m_pageBeingRead = AddNotePage();
        return true;
    }
    if (name == "add_note_string") {
        // A string that comes before any page has nowhere to go. It is dropped, yet still reported
        // as taken.
        if (m_pageBeingRead == -1)
            return true;
        std::u16string text;
        Utf8ToWide(value, text);
        int x = 0;
        int y = 0;
        // On failure both numbers go back to 0, so a pair of which only one was read cannot place
        // the text halfway. The flag limits the warning to one per scene, however many strings are
        // affected.
        if (!ReadTwoInts(param, x, y)) {
            x = 0;
            y = 0;
            if (!m_noteStringWarned)
                engine::LogWarning("levels/level03_init_params.xml: add_note_string without two numbers; 0 0 taken");
            m_noteStringWarned = true;
        }
        AddNoteString(m_pageBeingRead, text, {static_cast<float>(x), static_cast<float>(y)});
        return true;
    }
    if (name == "older_motion_idle") {
        m_olderIdleRepeats = level_family::ReadInt(value);
        return true;
    }
    return false;
}

// Returns the index of the new page. Pages are only appended here, so indices handed out earlier
// stay valid.
int Level003Scene::AddNotePage() {
    m_notePages.emplace_back();
    return static_cast<int>(m_notePages.size()) - 1;
}

// Returns the string's index within its page, or -1 for a page that does not exist. Text and point
// are pushed together because DrawNotePage pairs them by index.
int Level003Scene::AddNoteString(int page, const std::u16string& text, PointF point) {
    if (page < 0 || page >= static_cast<int>(m_notePages.size()))
        return -1;
    NotePage& target = m_notePages[At(page)];
    target.texts.push_back(text);
    target.points.push_back(point);
    return static_cast<int>(target.texts.size()) - 1;
}

// A page out of range draws nothing. The loop stops at the shorter of the two lists, so a text
// without a point is never drawn.
void Level003Scene::DrawNotePage(const SpriteHolder& holder, int page) {
    if (page < 0 || page >= static_cast<int>(m_notePages.size()))
        return;
    const NotePage& notes = m_notePages[At(page)];
    for (std::size_t i = 0; i < notes.texts.size() && i < notes.points.size(); ++i)
        m_noteFont.DrawText(holder, notes.texts[i], notes.points[i], 0);
}

// Replaces each page with the result of LayoutNotePage, which gets the text table and the note
// font's wrapping as callbacks. It has to run after the font is loaded and its spacing set, since
// line breaks depend on both.
void Level003Scene::LayoutNotePages() {
    const TextLookup lookup = [](std::u16string_view id) { return ETextTable::Instance().GetText(id); };
    const TextWrap wrap = [this](const std::u16string& text) {
        std::vector<std::u16string> lines;
        m_noteFont.WrapText(kNoteWidth, text, &lines, false);
        return lines;
    };
    for (NotePage& page : m_notePages)
        page = LayoutNotePage(page, lookup, wrap);
}

// ---- Init ----

bool Level003Scene::CreateLightEmitter() {
    constexpr level_family::SparkleRect kLightRects[] = {{190, 197, 66, 182}, {262, 252, 66, 182}, {331, 304, 66, 182}};
    auto light = level_family::LoadLightSparkles(u"particles/light_myxec.xml", kLightRects);
    if (!light)
        return false;
    // Ownership moves into the scene here and only the handle is kept. Later code has to go
    // through GetAniObject and may get null.
    m_lightEmitter = AddObject(std::unique_ptr<EAbstractObject>(std::move(light)), 1);
    AddToUpdateList(m_lightEmitter);
    return true;
}

// The smoke is optional: if its file gives no system, the level still loads, whereas a missing
// light emitter makes Init fail. Update advances it by its handle and DrawOverScreen draws it.
void Level003Scene::CreateSmoke() {
    m_smoke = AddParticleSystem(u"particles/ps_shaxta_smoke.xml");
    ParticleSystem2d* smoke = GetParticleSystem(m_smoke);
    if (!smoke)
        return;
    smoke->SetPosition(525.0f, 490.0f);
    smoke->SetScaleRange(2.0f, 2.5f);
    smoke->SetLifeRange(1500, 1600);
    smoke->SetAngleRange(-engine::kPi, 0.0f, false);
    smoke->SetAlphas(17, 51, 0);
    smoke->SetColor(0xFF999999u, true);
    smoke->SetRate(40);
    smoke->SetGravity(-20.0f);
    smoke->SetSpeedRange(1, 2);
    smoke->SetPosition(572.0f, 177.0f);
    ParticleRect rect{0, 0, 149, 157};
    smoke->SetSpawnRect(rect);
}

bool Level003Scene::CreateOwnObjects() {
    // This object lives until the function returns, so every creation below happens within its
    // scope. An object added outside this function would not be covered by it.
    level_family::ScopedUserObjectRecording<Level003Scene> recording(*this);
    if (!LoadDynamiteTimer() || !LoadSafePuzzle())
        return false;
    m_knife = AddMoveObject(u"levels/level03_bank/room/ki_knife2_use.xml");
    m_knifeFront = AddAniObject(u"levels/level03_bank/room/ki_knife2_use_front.xml");
    m_firstLetter = AddAniObject(u"levels/level03_bank/room/first_mail.xml");
    AddToUpdateList(m_firstLetter);
    if (!CreateLightEmitter()) {
        engine::LogWarning("levels/level03: particles/light_myxec.xml did not load");
        return false;
    }
    CreateSmoke();
    return true;
}

// The order matters. The parameter file supplies the note pages and hint period used further down,
// the objects must exist before a start mode can open on them, and the fonts must be set up before
// any text is wrapped. It returns false when the parameters, the objects or the letter font fail.
bool Level003Scene::Init() {
    SetGameEvent(u"main_pers_change_clothes", 1);
    if (!LoadDialogResources(kParamFile))
        return false;
    // The minigame panel's own file, read after the level's, puts the panel's default back.
    if (m_hintPeriod >= 0)
        EMinigameHelpScene::SetHintPeriod(m_hintPeriod);
    if (!CreateOwnObjects())
        return false;

    // Starts animation 0, the idle one, which UpdateOlder then waits on and counts.
    PlayAnimationObject(u"id_older", nullptr, 0, 1);
    ExecuteContactObjectCommand(kCoTumbaDown, 0, 1, 0x1000000);
    const struct {
        const char16_t* name;
        int x, y, pivotX, pivotY;
    } lids[] = {{u"cobj_00", 614, 492, 45, 26}, {u"cobj_01", 614, 489, 45, 14}};
    // Both lids start hidden but already placed: cobj_00, for example, sits at 614, 492 with a
    // pivot offset of 45, 26.
    for (const auto& lid : lids) {
        const int handle = FindObjectByName(lid.name, nullptr);
        SetObjectParam(handle, kObjVisible, 0, 0);
        SetObjectParam(handle, kObjPosition, lid.x, lid.y);
        SetObjectParam(handle, kObjPivotOffset, lid.pivotX, lid.pivotY);
    }

    // Has to come before OpenStartMode, whose safe case sets dialog mode 1; in the other order
    // this line would undo it.
    EQelDialogScene::SetDialogMode(0, true);
    if (!IsIntroSuppressed())
        OpenStartMode();

    if (!m_letterFont.Load(kLetterFontFile)) {
        engine::LogWarning("levels/level03: the letter font did not load");
        return false;
    }
    m_letterFont.SetColor(0xFF000000u, true);
    m_letterFont.SetJustifyWidth(kLetterWidth);
    m_letterFont.SetLetterSpacing(1);
    m_letterLines.clear();
    m_letterFont.WrapText(kLetterWidth, ETextTable::Instance().GetText(u"id_dlg_bank_poslanie_part2"), &m_letterLines,
                          false);

    m_noteFont.Load(kLetterFontFile);
    m_noteFont.SetColor(0xFF000000u, true);
    m_noteFont.SetJustifyWidth(kNoteWidth);
    m_noteFont.SetLetterSpacing(1);

    // Also reached when the intro is suppressed and OpenStartMode was not called, so the safe mode
    // enters its minigame either way.
    if (m_stage == kModeSafe)
        EnterMinigame(true);
    if (!IsIntroSuppressed()) {
        if (EGame* game = GetGame())
            DnevnikScene::OpenTabPages(0, 8, &game->GetDialogSystem(), false);
    }
    LayoutNotePages();
    m_letterPart1 = ETextTable::Instance().GetText(u"id_dlg_bank_poslanie_part1");
    m_letterPart3 = ETextTable::Instance().GetText(u"id_dlg_bank_poslanie_part3");
    if (!IsIntroSuppressed())
        StartAutoSave();
    RegisterCues(kCueFiles);
    return true;
}

// A start opens its mode as the story does, and sets what the story has set by then: a save of it
// comes back as the story's own saves do.
void Level003Scene::OpenStartMode() {
    // The room, the safe and the farewell come after the dynamite and its letter.
    if (m_stage == kModeRoom || m_stage == kModeSafe || m_stage == kModeEndComics)
        SetEvent(u"show_first_mail", kLetterRead);
    switch (m_stage) {
    case kModeTimer:
        StartDynamite();
        break;
    case kModeStartComics:
        ComicsScene::PlayComicsByValue(u"id_comics_bank_start", false);
        break;
    case kModeEnterComics:
        ComicsScene::PlayComicsByValue(u"id_comics_bank_start_enter", false);
        break;
    case kModeEndComics:
        ComicsScene::PlayComicsByValue(u"id_comics_bank_end", false);
        break;
    case kModeSafe:
        // The paper brought to the cabinet opens the safe.
        SetEvent(u"safe_game_begined", 1);
        // The step clock goes back to -1, its unset value, together with the state, so no earlier
        // start time carries over into the new step.
        m_safeState = kSafePaperBrought;
        m_safeStepStart = -1;
        ChangeTo(kScrSafe, -1);
        EQelDialogScene::SetDialogMode(1, true);
        // As the paper's use does: the strip comes with its buttons off while the board opens,
        // which takes no menu; the open board turns them on. The pointer stays: only the first
        // hint brings a hidden one back, and a leave or Back in its second loses that.
        EnterMinigame(true);
        EMinigameHelpScene::SetButtonsEnabled(false);
        break;
    // The room ends up here: apart from the letter event set above, it needs no opening step.
    default:
        break;
    }
}

void Level003Scene::RemoveAllObjects(bool free) {
    GameScene::RemoveAllObjects(free);
}

// ---- Frame ----

void Level003Scene::Update(std::uint32_t now) {
    // BeginFrame is evaluated first, as an argument of the autosave tick. Everything up to the
    // switch runs in every mode, the comics included; the switch adds what belongs to one mode.
    TickAutoSave(now, BeginFrame());
    UpdateObjects(now);
    UpdateTimers(now);
    UpdateObject(now, m_smoke);
    m_noteFont.Update(now);
    m_letterFont.Update(now);
    // Comes after the letter font's update, so a fade that ends in this frame is seen at once, and
    // before UpdateItemFlight, which then starts the flight in the same frame.
    UpdateLetterFade();
    UpdateOlder();
    UpdateItemFlight();
    if (DnevnikScene::IsDiaryOpen())
        DnevnikScene::Update(now);

    switch (m_stage) {
    case kModeTimer:
        UpdateMusic();
        UpdateDynamiteTimer(now);
        EMinigameHelpScene::UpdateHelp(now);
        // The panels slide with the game scene's update, which does not run here.
        EAbstractScene::UpdateSlideGroups(now);
        break;
    case kModeStartComics:
    case kModeEnterComics:
    case kModeEndComics:
        ComicsScene::UpdateComics(now);
        break;
    case kModeSafe:
        GameScene::Update(now);
        UpdateSafePuzzle(now);
        break;
    case kModeRoom:
        // The street sound waits for the first frame in the room, since the level may open in
        // comics or a puzzle. The cue loops, so the flag keeps later frames from starting it
        // again.
        if (!m_streetSoundStarted) {
            m_streetSoundStarted = true;
            Cue(kCueStreet);
        }
        GameScene::Update(now);
        UpdateHalfKeyWait(now);
        break;
    default:
        break;
    }
}

void Level003Scene::UpdateLetterFade() {
    // Stage 1 means the letter's text is fading. When the fade ends, text and image are hidden,
    // the flight is armed, and stage 2 keeps this from running a second time.
    if (m_letterStage != 1 || m_letterFont.IsFading())
        return;
    m_letterFont.SetVisible(false);
    SetObjectParam(m_firstLetter, kObjVisible, 0, 0);
    m_flightStage = 1;
    m_letterStage = 2;
}

// Waits until the current animation has finished. After a motion it goes back to the idle
// animation; after an idle run it either repeats it or picks a motion.
void Level003Scene::UpdateOlder() {
    const int animation = GetAnimationObjectState(u"id_older", 0);
    const int playing = GetAnimationObjectState(u"id_older", 1);
    if (animation < 0 || playing != 0)
        return;
    if (animation != 0) {
        PlayAnimationObject(u"id_older", nullptr, 0, 1);
        return;
    }
    // The count rises with each replay, not with the first run. With 5 repeats the idle animation
    // runs six times, once plus five replays, and then a motion follows: remainder 0 or 1 plus 1
    // gives animation 1 or 2, since 0 is the idle one. A negative repeat count never matches and
    // keeps the idle going.
    if (m_olderIdleCount == m_olderIdleRepeats) {
        PlayAnimationObject(u"id_older", nullptr, RandomInt() % 2 + 1, 1);
        m_olderIdleCount = 0;
    } else {
        PlayAnimationObject(u"id_older", nullptr, 0, 1);
        ++m_olderIdleCount;
    }
}

void Level003Scene::UpdateItemFlight() {
    // A missing emitter does not hold up the story: stage 1 still becomes 2, and the next frame
    // finishes the flight. The else-if keeps start and finish in separate frames.
    ParticleSystem2d* emitter = GetParticleSystem(GetItemParticlesId());
    if (m_flightStage == 1) {
        if (emitter) {
            emitter->SetPosition(512.0f, 384.0f);
            emitter->SetDuration(-1);
            emitter->MoveTo(987.0f, 714.0f, 500);
            emitter->Start(-1);
        }
        m_flightStage = 2;
    } else if (m_flightStage == 2 && (!emitter || !emitter->IsMoving())) {
        if (emitter)
            emitter->StopEmitting(false);
        // The stage is not changed here, so FinishSchemeFlight is called again on later frames for
        // as long as the stage stays 2.
        FinishSchemeFlight();
    }
}

// A press only arms the wait; the first frame after it stamps the time, as a press carries none.
// Stamped at 10000, the event is still unset at 12000 and is set at 12001. Leaving the safe screen
// merely skips the check: the stamp is not reset here.
void Level003Scene::UpdateHalfKeyWait(std::uint32_t now) {
    if (!IsCurrentScreen(kScrSafe) || Event(u"half_key_take") != 0 || !m_halfKeyWaiting)
        return;
    if (m_halfKeyStart == -1) {
        m_halfKeyStart = static_cast<int>(now);
        return;
    }
    if (static_cast<int>(now) - m_halfKeyStart > 2000)
        SetEvent(u"half_key_take", 1);
}

// ---- Drawing ----

void Level003Scene::Render(const SpriteHolder& holder) {
    // The timer and the safe keep kNothing and draw their own picture in the callback, while the
    // comics modes have a backdrop but nothing to add in it.
    LevelBackdrop backdrop = LevelBackdrop::kNothing;
    if (m_stage == kModeRoom)
        backdrop = LevelBackdrop::kRoom;
    else if (m_stage == kModeStartComics || m_stage == kModeEnterComics || m_stage == kModeEndComics)
        backdrop = LevelBackdrop::kComics;
    RenderFrame(holder, backdrop, [&] {
        if (m_stage == kModeTimer)
            DrawDynamiteTimer(holder);
        else if (m_stage == kModeRoom)
            DrawObject(holder, m_lightEmitter);
        else if (m_stage == kModeSafe)
            DrawSafePuzzle(holder);
    });
}

void Level003Scene::DrawBeforeDialog(const SpriteHolder& holder) {
    // The letter shows while the event is 2, and at 3 only once the letter stage has left 0, so it
    // remains on screen during its fade.
    const int shown = Event(u"show_first_mail");
    if (shown != 2 && !(shown == 3 && m_letterStage != 0))
        return;
    DrawObject(holder, m_firstLetter);
    m_letterFont.DrawText(holder, m_letterPart1, {429.0f, 188.0f}, 0);
    for (std::size_t i = 0; i < m_letterLines.size(); ++i) {
        // The third and fifth lines are drawn unjustified. These indices fit the present line
        // breaks: another text, font or kLetterWidth could move the breaks and put the exception
        // on the wrong lines.
        const int justify = (i == 2 || i == 4) ? 0 : EFont::kJustify;
        m_letterFont.DrawText(holder, m_letterLines[i], {359.0f, 234.0f + 30.0f * static_cast<float>(i)}, justify);
    }
    // Follows the number of wrapped lines and stays 67 below the last one: with five lines, the
    // last is at 354 and this part at 421.
    m_letterFont.DrawText(holder, m_letterPart3, {530.0f, 271.0f + 30.0f * static_cast<float>(m_letterLines.size())},
                          0);
}

void Level003Scene::DrawOverScreen(const SpriteHolder& holder) {
    // Drawn on the room screen alone, although Update advances the smoke in every frame.
    if (IsCurrentScreen(kScrRoom))
        DrawObject(holder, m_smoke);
}

// ---- Input and events ----

int Level003Scene::OnStagePress(PressLayer layer, int x, int y, int keys) {
    switch (m_stage) {
    case kModeRoom: {
        // The base handles the press first, as it may start a dialogue; in that case the press
        // does not also count for the half key.
        const int result = GameScene::OnStagePress(layer, x, y, keys);
        if (EQelDialogScene::IsDialogRunning())
            return result;
        // Resetting the start to -1 makes another press in the box begin the two seconds anew,
        // until the event is set.
        if (IsCurrentScreen(kScrSafe) && Event(u"half_key_take") == 0 && kHalfKeyBox.Holds(x, y)) {
            m_halfKeyWaiting = true;
            m_halfKeyStart = -1;
        }
        return result;
    }
    case kModeTimer:
        return TimerPress(x, y, keys);
    case kModeSafe:
        return SafePress(x, y, keys);
    default:
        // A comics in place of the screen leaves no room to press.
        return 0;
    }
}

int Level003Scene::OnRButtonDown(int x, int y, int keys) {
    GameScene::OnRButtonDown(x, y, keys);
    return 0;
}

void Level003Scene::OnMouseMove(int x, int y, int keys) {
    // The base is called before the new position is stored, so code it reaches still finds the
    // previous one in m_mouseX and m_mouseY.
    GameScene::OnMouseMove(x, y, keys);
    m_mouseX = x;
    m_mouseY = y;
    if (m_stage == kModeSafe && m_safeState == kSafeBoard && GetInGameMenu().IsOpen())
        GetInGameMenu().OnMouseMove(x, y, keys);
}

void Level003Scene::OnKeyDown(int keyCode, int keyData) {
    GameScene::OnKeyDown(keyCode, keyData);
}

void Level003Scene::OnKeyUp(int keyCode, int keyData) {
    GameScene::OnKeyUp(keyCode, keyData);
}

bool Level003Scene::OnEvent(void* sender, event_system::CEvent* event) {
    if (!sender || !event)
        return false;
    // Autosave events are consumed here and do not reach the game scene.
    if (SaveOnAutoSaveEvent(sender, event))
        return true;
    return GameScene::OnEvent(sender, event);
}

bool Level003Scene::CanOpenInGameMenu(bool interactionAllowed) {
    // On the open board the answer is yes whatever interactionAllowed says.
    if (m_stage == kModeSafe && m_safeState == kSafeBoard)
        return true;
    // The timer takes the scene's interaction away for as long as the bomb ticks, which would
    // keep the player in the close-up until it is defused: like the other puzzles, it lets the
    // menu open whenever no dialogue runs.
    if (m_stage == kModeTimer && m_timerState != kTimerDefused && !EQelDialogScene::IsDialogRunning())
        return true;
    return GameScene::CanOpenInGameMenu(interactionAllowed);
}

int Level003Scene::SkipMinigame(float amount) {
    if (m_stage == kModeTimer)
        return TimerSkip(amount);
    if (m_stage == kModeSafe)
        return SafeSkip(amount);
    // Outside the two puzzles there is nothing to skip, and -1 says so.
    return -1;
}

void Level003Scene::ShowMinigameHelp() {
    // Every mode but the timer gets the safe's help text, so this is meant to be called only while
    // one of the puzzles is up.
    if (m_stage == kModeTimer)
        Say(u"id_dlg_tnt_help");
    else
        Say(u"id_dlg_safe_help");
}
