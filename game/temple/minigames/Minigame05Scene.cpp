/*
 * Plays three boards in a row inside one scene, with an opening scene before them and a
 * constellation lit after each. Messages from outside start or skip the game, and Update hands
 * each frame to the step method that owns the current m_state. The boards keep their own state:
 * the scene asks them to close and waits until they report kGone. m_board and m_boardIndex name
 * the current board, and an index equal to kBoardCount means the last one is solved. The timed
 * states share one wait timer, so only one wait can run at a time.
 */
#include "game/temple/minigames/Minigame05Scene.h"

#include "engine/data/EventSystem.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/scene/Font.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/temple/minigames/MG5_Levels.h"

namespace {

const char16_t* const kFolder = u"levels/level10_temple/minigame05/level_1/";
constexpr int kStarParticleMs = 750;
// The emitters share out one rate among a board's picture shapes.
constexpr int kStarRate = 250 / MG5_AbstractLevel::kPictureShapes;
constexpr int kFontFadeMs = 500;
constexpr float kLongWaitMs = 2000.0f;
constexpr std::uint32_t kTextColour = 0x001B2634u;
constexpr std::uint32_t kReloadTextColour = 0xFF1B2634u;
constexpr int kOtherWay = 3;
constexpr int kSameWay = 4;

// The star streams of a solved board meet at pathsPoint, where the big star then sets off for
// starTarget. The message is the one shown after that board, so it leads into the next board or
// closes the game.
struct BoardEnd {
    ItemPoint pathsPoint;
    ItemPoint starTarget;
    const char16_t* message;
};
constexpr BoardEnd kBoardEnds[CTemple_Minigame05Scene::kBoardCount] = {
    {{500, 297}, {180, 573}, u"id_after_level_01"},
    {{504, 300}, {316, 690}, u"id_after_level_02"},
    {{501, 308}, {242, 648}, u"id_after_level_03"},
};

std::u16string InFolder(const char16_t* name) {
    return std::u16string(kFolder) + name;
}

// The right and bottom edges lie outside, so a rectangle of no width or height contains no point.
bool RectContains(const platform::gfx::Rect& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

} // namespace

CTemple_Minigame05Scene::CTemple_Minigame05Scene()
    : m_background(this, 0, false), m_foreground(this, 0, false), m_sLines(this, 0, false), m_niche(this, 0, false),
      m_cover(this, 2000, false), m_crystal(this, 2000, false), m_crystalFlash(this, 500, false),
      m_crystalHighlight(this, 0, false), m_reloadButton(this, kReloadLayerCount), m_circles(this, kCircleCount),
      m_constellationBack(this, 0, false), m_plate(this, 1, false), m_bigStar(this, kStarParticleMs, false) {}

CTemple_Minigame05Scene::~CTemple_Minigame05Scene() {
    // The boards are built with a pointer to this scene, so they are deleted here while its
    // members still exist.
    DeleteBoards();
}

bool CTemple_Minigame05Scene::Init() {
    LoadBackground();
    LoadTexts();
    LoadReloadButton();
    LoadCircles();
    LoadConstellations();
    LoadMessagePlate();
    LoadStarParticles();
    LoadCues();
    // Comes after the emitters are loaded, because making a board also sets their star rates.
    CreateBoards();
    SelectBoard(0);
    m_bigStar.LoadParticles(u"particles/ps_star.xml");
    return true;
}

void CTemple_Minigame05Scene::LoadBackground() {
    m_background.Load(InFolder(u"background.xml"), {0, 0});
    m_foreground.Load(InFolder(u"background_foreground.xml"), {0, 0});
    m_sLines.Load(InFolder(u"background_s_lines.xml"), {0, 30});
    m_niche.Load(InFolder(u"back_under.xml"), {415, 638});
    m_cover.Load(InFolder(u"back_cover.xml"), {397, 610});
    // The cover is loaded closed and given its move 124 pixels down the screen at once, but it
    // isn't updated until kCoverMoving, where the move is carried out.
    m_cover.MoveTo({397, 734});
    m_crystal.Load(InFolder(u"back_cristal.xml"), {425, 646});
    m_crystal.SetAlpha(0);
    m_crystalFlash.Load(InFolder(u"back_cristal_flash.xml"), {443, 661});
    // The parameter holds two bytes, 0 in the low one and 255 in the next, which makes 0xFF00; the
    // highlight below packs 128 and 255 into 0xFF80.
    SetObjectParam(m_crystalFlash.GetObjectIndex(), kObjPulseAlpha, 0 | (255 << 8), 75);
    m_crystalHighlight.Load(InFolder(u"back_cristal_highlight.xml"), {438, 657});
    SetObjectParam(m_crystalHighlight.GetObjectIndex(), kObjPulseAlpha, 128 | (255 << 8), 250);
    m_crystalHighlight.SetAlpha(0);
}

void CTemple_Minigame05Scene::LoadTexts() {
    ETextTable& texts = ETextTable::Instance();
    texts.Load(u"rus", u"minigame_texts.xml");
    // A missing name or a failed load is only logged, and the font object is returned all the
    // same. After this method the three font pointers are therefore set, and the null checks
    // elsewhere matter only before it has run.
    const auto makeFont = [&texts](const char16_t* id, std::uint32_t colour) {
        auto font = std::make_unique<EFont>();
        const char16_t* name = texts.GetParam(id);
        if (!name || !font->Load(name))
            engine::LogWarning("temple minigame 5: no font for %s", Utf8FromWide(id).c_str());
        font->SetColor(colour, true);
        return font;
    };
    // The plate texts use a colour whose top byte is 00 and come into view through FadeFont. The
    // reload label is never faded, so its colour has FF there from the start.
    m_noMoreStepsFont = makeFont(u"id_no_more_steps", kTextColour);
    m_noMoreStepsText = texts.GetText(u"id_no_more_steps");
    m_reloadFont = makeFont(u"id_reload", kReloadTextColour);
    m_reloadText = texts.GetText(u"id_reload");
    m_messageFont = makeFont(u"id_no_more_steps", kTextColour);
    // This is the text for the first board's message; CloseSolvedBoardStep replaces it after each
    // solved board.
    m_messageText = texts.GetText(u"id_load");
}

void CTemple_Minigame05Scene::LoadReloadButton() {
    m_reloadButton.Load({InFolder(u"reset_button_layer_0.xml"), InFolder(u"reset_button_layer_1.xml"),
                         InFolder(u"reset_button_layer_2.xml"), InFolder(u"reset_button_layer_3.xml")},
                        {{655, 559}, {645, 548}, {507, 405}, {753, 654}});
    // The face keeps its centre on its point.
    ReloadLayer(3).SetCentred(false);
    m_reloadButton.SetItemRotation(0, 360000, 90000000, kOtherWay);
    m_reloadButton.SetItemRotation(1, 360000, 120000000, kSameWay);
    // Layer 2 is the glow that starts hidden and layer 3 the face that grows under the pointer;
    // OnMouseMove, the press handlers and PlayStep rely on these two indices.
    ReloadLayer(2).SetDuration(25);
    ReloadLayer(2).SetAlpha(0);
    ReloadLayer(3).SetDuration(50);
    m_reloadButton.StartRotations();
}

void CTemple_Minigame05Scene::LoadCircles() {
    static constexpr ItemPoint kPoints[kCircleCount] = {{308, 109}, {50, -150}, {347, 149}, {304, 105},
                                                        {198, -2},  {257, 61},  {188, 0}};
    static constexpr int kTurnMs[kCircleCount] = {180000000, 540000000, 360000000, 240000000,
                                                  300000000, 300000000, 270000000};
    std::vector<std::u16string> names;
    std::vector<ItemPoint> points;
    // The file number is one more than the index, so circle 0 loads "circle_01.xml". The fixed
    // zero in the name gives two digits only up to circle 9.
    for (int i = 0; i < kCircleCount; ++i) {
        const std::u16string number = WideFromUtf8(std::to_string(i + 1));
        names.push_back(InFolder(u"circle_0") + number + u".xml");
        points.push_back(kPoints[i]);
    }
    m_circles.Load(names, points);
    // Even circles turn one way and odd ones the other, so circles next to each other in the list
    // turn in opposite directions.
    for (int i = 0; i < kCircleCount; ++i)
        m_circles.SetItemRotation(i, 360000, kTurnMs[i], i % 2 == 0 ? kOtherWay : kSameWay);
    m_circles.StartRotations();
}

void CTemple_Minigame05Scene::LoadConstellations() {
    m_constellationBack.Load(InFolder(u"con_back.xml"), {39, 393});
    static constexpr ItemPoint kPoints[kBoardCount] = {{132, 522}, {259, 630}, {111, 519}};
    // Both tables are in board order, although the file numbers run 0, 2, 1. Board 1 uses file 2
    // at (259, 630), and its star target (316, 690) in kBoardEnds goes with that place, so the
    // three tables must change together.
    static const char16_t* const kNames[kBoardCount] = {u"open_constellation_0.xml", u"open_constellation_2.xml",
                                                        u"open_constellation_1.xml"};
    m_constellations.clear();
    for (int k = 0; k < kBoardCount; ++k) {
        AniGroup group(this, 1);
        group.Load({InFolder(kNames[k])}, {kPoints[k]});
        group.Items().SetDuration(1000);
        // Hidden until its board is solved or the game is skipped.
        group.Items().SetAlpha(0);
        m_constellations.push_back(group);
    }
}

void CTemple_Minigame05Scene::LoadMessagePlate() {
    m_plate.Load({u"levels/level10_temple/minigame05/level_3/none_steps_0.xml"}, {{511, 311}});
    m_plate.SetAlpha(0);
    m_plate.SetOrientation(1);
    // The plate starts flat as well as transparent, so ShowPlate unfolds it downwards and upwards
    // while it fades in. Its 500 ms equal kFontFadeMs, which keeps plate and text together:
    // MessageStep waits only for the font and FullBoardStep only for the plate.
    m_plate.SetScale(1.0f, 0.0f);
    m_plate.SetDuration(500);
}

void CTemple_Minigame05Scene::LoadStarParticles() {
    m_starEmitters.assign(kEmitterCount, PSItem(this, kStarParticleMs, false));
    for (PSItem& emitter : m_starEmitters) {
        // An emitter whose particles fail to load is left in the list, which is why later code
        // checks GetParticleSystem for null.
        if (emitter.LoadParticles(u"particles/ps_star.xml"))
            emitter.GetParticleSystem()->SetRate(kStarRate);
    }
}

void CTemple_Minigame05Scene::LoadCues() {
    static constexpr const char16_t* kCues[][2] = {
        {u"mg_5_sound_up_down_cap", u"sounds/01/sg_011.ogg"},
        {u"mg_5_sound_hit_cap", u"sounds/01/sg_020.ogg"},
        {u"mg_5_sound_show_rock", u"sounds/01/sg_009.ogg"},
        {u"mg_5_sound_flash", u"sounds/01/sg_026.ogg"},
        {u"mg_5_sound_reload_btn_click", u"sounds/01/smm_001.ogg"},
        {u"mg_5_sound_chip_click", u"sounds/01/sg_028.ogg"},
        {u"mg_5_sound_show_field", u"sounds/01/sg_030.ogg"},
        {u"mg_5_sound_show_info_msg", u"sounds/01/sm13_3_000.ogg"},
        {u"mg_5_sound_remove_item_field", u"sounds/01/sg_029.ogg"},
        {u"mg_5_sound_show_constellation", u"sounds/01/si_005.ogg"},
        {u"mg_5_sound_stars_ps_collision", u"sounds/01/sg_028.ogg"},
    };
    for (const auto& cue : kCues)
        m_cues.AddCue(cue[0], cue[1], 0);
}

// Makes board k and also selects it, setting both m_boardIndex and m_board. The caller has to
// store the returned pointer, because m_board is a plain pointer to the same object and would
// otherwise dangle. An index other than 1 or 2 gives the first kind of board.
std::unique_ptr<MG5_AbstractLevel> CTemple_Minigame05Scene::CreateBoard(int k) {
    std::unique_ptr<MG5_AbstractLevel> board;
    if (k == 1)
        board = std::make_unique<MG5_Level_2>(this);
    else if (k == 2)
        board = std::make_unique<MG5_Level_3>(this);
    else
        board = std::make_unique<MG5_Level_1>(this);
    m_boardIndex = k;
    m_board = board.get();
    SetUpBoard(*board, MG5_BoardDataFor(k));
    SetStarRates();
    return board;
}

void CTemple_Minigame05Scene::CreateBoards() {
    for (int k = 0; k < kBoardCount; ++k)
        m_boards[static_cast<std::size_t>(k)] = CreateBoard(k);
    // The loop leaves the last board selected, as CreateBoard selects what it makes, so the first
    // one is chosen again here.
    SelectBoard(0);
}

// An index out of range changes nothing, so the current board stays selected.
void CTemple_Minigame05Scene::SelectBoard(int k) {
    if (k < 0 || k >= kBoardCount)
        return;
    m_board = m_boards[static_cast<std::size_t>(k)].get();
    m_boardIndex = k;
}

MG5_AbstractLevel* CTemple_Minigame05Scene::GetBoardAt(int k) const {
    return k >= 0 && k < kBoardCount ? m_boards[static_cast<std::size_t>(k)].get() : nullptr;
}

void CTemple_Minigame05Scene::DeleteBoards() {
    // Cleared first so that it doesn't point at a deleted board.
    m_board = nullptr;
    for (auto& board : m_boards)
        board.reset();
}

void CTemple_Minigame05Scene::SetStarRates() {
    for (PSItem& emitter : m_starEmitters) {
        if (ParticleSystem2d* stars = emitter.GetParticleSystem())
            stars->SetRate(kStarRate);
    }
}

// A listener may answer through OnMessage before Publish returns. Where such an answer should set
// the next state, the caller must store its own state before calling this.
void CTemple_Minigame05Scene::PublishResult(int code) {
    event_system::CEvent event(code);
    Publish(static_cast<event_system::CEventPublisher*>(this), &event);
}

int CTemple_Minigame05Scene::OnMessage(int message, int) {
    switch (message) {
    case kMinigameSkip:
        m_state = kSkip;
        break;
    case kMinigameStart:
        m_state = kBriefing;
        // The first start message plays the opening with the cover, which ends in
        // kWaitForBriefing. The next start message then finds m_firstStart cleared and goes
        // straight to the briefing.
        if (m_firstStart) {
            m_firstStart = false;
            m_state = kCoverUp;
        }
        break;
    default:
        // 50 is answered by the typed cue source; no pointer goes through an int.
        break;
    }
    return -1;
}

// A start of -1 means that no wait is running, so the first call only stores the time and returns
// false. The wait ends once the progress is above 1: with 1000 ms begun at 5000, the call at 6000
// still returns false and the one at 6001 returns true. Ending it puts -1 back for the next wait.
// Callers set m_waitTime beforehand.
bool CTemple_Minigame05Scene::WaitElapsed(std::uint32_t now) {
    const float time = static_cast<float>(now);
    if (m_waitStart == -1.0f)
        m_waitStart = time;
    m_waitProgress = (time - m_waitStart) / m_waitTime;
    if (m_waitProgress <= 1.0f)
        return false;
    m_waitProgress = 0.0f;
    m_waitStart = -1.0f;
    return true;
}

bool CTemple_Minigame05Scene::WaitLong(std::uint32_t now) {
    // The length is set only before the wait begins, and it replaces whatever an earlier step left
    // in m_waitTime.
    if (m_waitStart == -1.0f)
        m_waitTime = kLongWaitMs;
    return WaitElapsed(now);
}

void CTemple_Minigame05Scene::UpdateBoard(std::uint32_t now) {
    if (m_board)
        m_board->Update(now);
}

void CTemple_Minigame05Scene::UpdateReload(std::uint32_t now) {
    m_reloadButton.Update(now);
    m_circles.Update(now);
}

void CTemple_Minigame05Scene::UpdateConstellations(std::uint32_t now) {
    for (AniGroup& constellation : m_constellations)
        constellation.Update(now);
}

void CTemple_Minigame05Scene::UpdateEmitters(std::uint32_t now) {
    for (PSItem& emitter : m_starEmitters)
        emitter.Update(now);
}

void CTemple_Minigame05Scene::UpdateFont(EFont* font, std::uint32_t now) {
    if (font)
        font->Update(now);
}

void CTemple_Minigame05Scene::FadeFont(EFont* font, int alpha) {
    // The cast keeps the low eight bits, so alpha has to be within 0 to 255; 256 would become 0.
    if (font)
        font->FadeTo(static_cast<std::uint8_t>(alpha), kFontFadeMs);
}

// A missing font counts as finished, so the message steps move on without it instead of waiting
// for ever.
bool CTemple_Minigame05Scene::FontFading(const EFont* font) {
    return font && font->IsFading();
}

// Widens the plate to scaleX and unfolds it to full height while its text fades in. Board messages
// use 1.15 and the notice of a full board 1.0. The tweens advance only in states that update the
// plate and the font.
void CTemple_Minigame05Scene::ShowPlate(float scaleX, EFont* font) {
    m_plate.StartScaleTween(scaleX, 1.0f);
    m_plate.FadeTo(255);
    FadeFont(font, 255);
}

void CTemple_Minigame05Scene::HidePlate(EFont* font) {
    m_plate.FadeTo(0);
    // Goes back to the flat shape set at loading, so the next ShowPlate starts from the same point
    // whichever width was used.
    m_plate.StartScaleTween(1.0f, 0.0f);
    FadeFont(font, 0);
}

void CTemple_Minigame05Scene::Update(std::uint32_t now) {
    m_cues.Update(now);
    switch (m_state) {
    case kFirstFrame:
        UpdateReload(now);
        PublishResult(kMinigameFinished);
        PublishResult(kMinigameLastStarted);
        m_state = kWaitForStart;
        break;
    case kWaitForStart:
    case kWaitForBriefing:
        // Only OnMessage leads out of these two states; until then the reload button and the
        // circles just keep turning.
        UpdateReload(now);
        break;
    case kCoverUp:
    case kCoverMoving:
    case kCrystalFading:
    case kBeforeFlash:
    case kFlash:
    case kHighlight:
    case kCoverDown:
        OpeningStep(now);
        break;
    case kBriefing:
        UpdateReload(now);
        m_state = kBoardOpening;
        break;
    case kBoardOpening:
    case kMessageAppearing:
    case kMessageShown:
    case kMessageVanishing:
        MessageStep(now);
        break;
    case kPlayDone:
        // A single frame between a message or a new deal and play, in which the board is not
        // updated yet.
        m_circles.Update(now);
        m_state = kPlay;
        break;
    case kPlay:
        PlayStep(now);
        break;
    case kSkip:
    case kSkipClosing:
    case kSkipConstellations:
        SkipStep(now);
        break;
    case kReload:
    case kReloadClosing:
        ReloadStep(now);
        break;
    case kSolved:
    case kSolvedChipsFading:
    case kSolvedPause:
    case kSolvedShapesFading:
    case kStarsFly:
    case kBoardClosing:
    case kBigStarFlies:
    case kConstellationAppears:
        SolvedStep(now);
        break;
    case kFullNotice:
    case kFullNoticeAppearing:
    case kFullNoticeVanishing:
    case kFullNoticeShown:
    case kFullRebuild:
        FullBoardStep(now);
        break;
    default:
        break;
    }
}

// A board opens, then its message comes up on the plate, stays a while and goes.
void CTemple_Minigame05Scene::MessageStep(std::uint32_t now) {
    switch (m_state) {
    case kBoardOpening:
        UpdateBoard(now);
        UpdateReload(now);
        // Only the first board comes through this state, so it finishes opening before its message
        // appears. Later boards join at kMessageAppearing and get their first update in play,
        // after their message has gone.
        if (m_board && m_board->IsAnimating())
            break;
        ShowPlate(1.15f, m_messageFont.get());
        m_state = kMessageAppearing;
        break;
    case kMessageAppearing:
        // The board is not updated in the three message states, so it stands still behind the
        // plate.
        UpdateReload(now);
        m_plate.Update(now);
        UpdateFont(m_messageFont.get(), now);
        if (FontFading(m_messageFont.get()))
            break;
        Play(u"mg_5_sound_show_info_msg");
        m_state = kMessageShown;
        break;
    case kMessageShown:
        UpdateReload(now);
        if (!WaitLong(now))
            break;
        HidePlate(m_messageFont.get());
        Play(u"mg_5_sound_show_info_msg");
        m_state = kMessageVanishing;
        break;
    case kMessageVanishing:
        UpdateReload(now);
        m_plate.Update(now);
        UpdateFont(m_messageFont.get(), now);
        if (FontFading(m_messageFont.get()))
            break;
        // CloseSolvedBoardStep raises the index before the message is shown. A value of
        // kBoardCount therefore means that this was the closing message and no board follows.
        if (m_boardIndex == kBoardCount) {
            PublishResult(kResultEnded);
            m_state = kDone;
            break;
        }
        // Reported once, after the first board's message; a reload returns through kPlayDone and
        // does not pass here.
        if (m_boardIndex == 0)
            PublishResult(kMinigameBriefingGone);
        m_state = kPlayDone;
        break;
    default:
        break;
    }
}

// A skipped game closes its board and lights every constellation left.
void CTemple_Minigame05Scene::SkipStep(std::uint32_t now) {
    switch (m_state) {
    case kSkip:
        UpdateBoard(now);
        UpdateReload(now);
        if (m_board)
            m_board->SetState(MG5_AbstractLevel::kSkipClose);
        m_state = kSkipClosing;
        break;
    case kSkipClosing:
        UpdateBoard(now);
        UpdateReload(now);
        UpdateConstellations(now);
        // The board must be closed before the constellations light up; with no board there is
        // nothing to wait for.
        if (m_board && m_board->GetState() != MG5_AbstractLevel::kGone)
            break;
        // Starts at the current board because those before it were lit when they were solved. A
        // skip on board 1 fades in constellations 1 and 2, and an index of kBoardCount fades in
        // none.
        for (int k = m_boardIndex; k < static_cast<int>(m_constellations.size()); ++k)
            Constellation(k).FadeIn();
        m_state = kSkipConstellations;
        break;
    case kSkipConstellations:
        UpdateConstellations(now);
        if (!m_constellations.empty() && Constellation(0).IsFading())
            break;
        PublishResult(kResultEnded);
        m_state = kDone;
        break;
    default:
        break;
    }
}

// The reload button closes the board and deals it again.
void CTemple_Minigame05Scene::ReloadStep(std::uint32_t now) {
    switch (m_state) {
    case kReload:
        UpdateBoard(now);
        UpdateReload(now);
        UpdateConstellations(now);
        if (m_board)
            m_board->SetState(MG5_AbstractLevel::kReloadClose);
        m_state = kReloadClosing;
        break;
    case kReloadClosing:
        UpdateBoard(now);
        UpdateReload(now);
        UpdateConstellations(now);
        if (m_board && m_board->GetState() != MG5_AbstractLevel::kGone)
            break;
        // CreateBoard points m_board at the new board before the assignment destroys the old one.
        // This is done here, after UpdateBoard has returned, so a board is never deleted during
        // its own update.
        m_boards[static_cast<std::size_t>(m_boardIndex)] = CreateBoard(m_boardIndex);
        m_state = kPlayDone;
        break;
    default:
        break;
    }
}

// A board with no move left says so, then deals itself again.
void CTemple_Minigame05Scene::FullBoardStep(std::uint32_t now) {
    switch (m_state) {
    case kFullNotice:
        UpdateBoard(now);
        UpdateReload(now);
        UpdateConstellations(now);
        ShowPlate(1.0f, m_noMoreStepsFont.get());
        m_state = kFullNoticeAppearing;
        break;
    case kFullNoticeAppearing:
    case kFullNoticeVanishing:
        UpdateBoard(now);
        UpdateReload(now);
        UpdateConstellations(now);
        m_plate.Update(now);
        UpdateFont(m_noMoreStepsFont.get(), now);
        // Appearing and vanishing share this code, and the state being left decides the next one:
        // the notice stays up after appearing, and the rebuild follows after vanishing.
        if (!PlateItem().IsFading())
            m_state = m_state == kFullNoticeAppearing ? kFullNoticeShown : kFullRebuild;
        break;
    case kFullNoticeShown:
        UpdateBoard(now);
        UpdateReload(now);
        UpdateConstellations(now);
        if (!WaitLong(now))
            break;
        HidePlate(m_noMoreStepsFont.get());
        m_state = kFullNoticeVanishing;
        break;
    case kFullRebuild:
        // Joins the path of the reload button, so a full board is closed and dealt again in the
        // same way.
        m_state = kReload;
        break;
    default:
        break;
    }
}

// Takes the opening from the cover's first move to its return. A step starts the next animation or
// wait and changes state, and the next step updates that animation until it ends. The items
// touched here are otherwise only drawn.
void CTemple_Minigame05Scene::OpeningStep(std::uint32_t now) {
    switch (m_state) {
    case kCoverUp:
        Play(u"mg_5_sound_up_down_cap");
        m_state = kCoverMoving;
        break;
    case kCoverMoving:
        UpdateReload(now);
        UpdateConstellations(now);
        m_cover.Update(now);
        if (m_cover.IsMoving())
            break;
        Play(u"mg_5_sound_hit_cap");
        m_crystal.FadeIn();
        m_state = kCrystalFading;
        break;
    case kCrystalFading:
        UpdateReload(now);
        UpdateConstellations(now);
        m_crystal.Update(now);
        if (m_crystal.IsFading())
            break;
        Play(u"mg_5_sound_show_rock");
        m_waitTime = 1000.0f;
        m_state = kBeforeFlash;
        break;
    case kBeforeFlash:
        UpdateReload(now);
        if (!WaitElapsed(now))
            break;
        Play(u"mg_5_sound_flash");
        m_waitTime = 1000.0f;
        m_state = kFlash;
        break;
    case kFlash:
        UpdateReload(now);
        m_crystalFlash.Update(now);
        if (!WaitElapsed(now))
            break;
        m_crystalFlash.FadeOut();
        m_waitTime = 1000.0f;
        m_state = kHighlight;
        break;
    case kHighlight:
        UpdateReload(now);
        UpdateConstellations(now);
        m_crystalHighlight.Update(now);
        m_crystalFlash.Update(now);
        if (!WaitLong(now))
            break;
        m_state = kCoverDown;
        // Returns the cover to the point where LoadBackground placed it, closing it over the
        // niche.
        m_cover.MoveTo({397, 610});
        m_crystalFlash.SetDuration(250);
        m_crystalFlash.FadeOut();
        Play(u"mg_5_sound_up_down_cap");
        break;
    case kCoverDown:
        UpdateReload(now);
        UpdateConstellations(now);
        m_crystalHighlight.Update(now);
        m_crystalFlash.Update(now);
        m_cover.Update(now);
        if (m_cover.IsMoving())
            break;
        Play(u"mg_5_sound_hit_cap");
        // Set first: the level answers code 2 with message 51 inside the publish.
        m_state = kWaitForBriefing;
        PublishResult(kMinigameCoverClosed);
        break;
    default:
        break;
    }
}

void CTemple_Minigame05Scene::PlayStep(std::uint32_t now) {
    if (!m_board)
        return;
    // A full board counts as stuck only when no chip is busy, so a move in progress can finish
    // first.
    if (!m_board->AnyChipBusy() && m_board->IsBoardFull()) {
        m_state = kFullNotice;
        return;
    }
    UpdateBoard(now);
    UpdateReload(now);
    UpdateConstellations(now);
    // The click waits until the face has finished its press or release animation. It is then used
    // up even when the pointer is off the button, so a release elsewhere can't trigger a reload
    // later.
    if (!ReloadLayer(3).IsTweening() && m_reloadClicked) {
        m_reloadClicked = false;
        if (m_reloadArmed) {
            m_reloadArmed = false;
            m_state = kReload;
            // A busy board makes the reload handlers ignore the mouse while the deal is being
            // replaced. The glow and the face are put back here because OnMouseMove does nothing
            // for them outside play.
            m_board->SetBusy(true);
            ReloadLayer(2).FadeTo(0);
            ReloadLayer(3).StartScaleTween(1.0f, 1.0f);
            return;
        }
    }
    // Solved means that the open pictures have reached kPictureShapes; new chips are stopped
    // before the board is cleared.
    if (m_board->GetOpenCount() == MG5_AbstractLevel::kPictureShapes) {
        m_board->SetNoNewChips(true);
        m_state = kSolved;
    }
}

void CTemple_Minigame05Scene::SolvedStep(std::uint32_t now) {
    // Only reached from play, which needs the boards and items Init makes.
    if (!m_board || m_constellations.size() < kBoardCount)
        return;
    // The big star sets off only after the board has reached kGone, so the last two states no
    // longer update it and update the reload button themselves.
    if (m_state != kBigStarFlies && m_state != kConstellationAppears) {
        UpdateBoard(now);
        UpdateReload(now);
    }
    switch (m_state) {
    case kSolved:
    case kSolvedChipsFading:
    case kSolvedPause:
    case kSolvedShapesFading:
        ClearSolvedBoardStep(now);
        break;
    default:
        CloseSolvedBoardStep(now);
        break;
    }
}

// The solved board's chips fade, a pause, then its pictures fade.
void CTemple_Minigame05Scene::ClearSolvedBoardStep(std::uint32_t now) {
    switch (m_state) {
    case kSolved:
        // With no chips there is no fade to wait for, so the chip state is left out.
        if (m_board->GetChips().empty()) {
            m_state = kSolvedPause;
            break;
        }
        for (Ball& chip : m_board->GetChips()) {
            chip.SetDuration(250);
            chip.FadeOut();
        }
        m_state = kSolvedChipsFading;
        break;
    case kSolvedChipsFading:
        if (m_board->AnyChipBusy())
            break;
        m_waitTime = 1000.0f;
        m_state = kSolvedPause;
        break;
    case kSolvedPause:
        if (!WaitElapsed(now))
            break;
        for (MG5_Shape& shape : m_board->GetShapes()) {
            // Shapes without pictures have nothing to fade; for the others both the closed and the
            // open picture go, whichever of them is showing.
            if (!shape.HasPictures())
                continue;
            shape.SetPictureDurations(500);
            shape.FadeClosedTo(0);
            shape.FadeOpenTo(0);
        }
        m_state = kSolvedShapesFading;
        break;
    case kSolvedShapesFading:
        if (!m_board->AnyShapePictureFading())
            m_state = kStarsFly;
        break;
    default:
        break;
    }
}

// The board closes into stars, the big star flies to the board's constellation, which lights up
// and brings the next board's message.
void CTemple_Minigame05Scene::CloseSolvedBoardStep(std::uint32_t now) {
    const int k = m_boardIndex;
    const BoardEnd& end = kBoardEnds[k < kBoardCount ? k : 0];
    switch (m_state) {
    case kStarsFly:
        // The board begins to close in the same frame as the stars set off, so both run together
        // during kBoardClosing.
        m_board->SetState(MG5_AbstractLevel::kSolvedClose);
        StartStars();
        m_state = kBoardClosing;
        break;
    case kBoardClosing:
        UpdateEmitters(now);
        if (m_board->GetState() != MG5_AbstractLevel::kGone)
            break;
        m_bigStar.Update(now);
        // On board 0 the star starts at (500, 297) and reaches (180, 573) after 750 ms. Without a
        // particle system the flight is left out and the next state passes at once.
        if (ParticleSystem2d* star = m_bigStar.GetParticleSystem()) {
            star->SetPositionVector(Vec2SetFromInts(end.pathsPoint.x, end.pathsPoint.y));
            star->Start(kStarParticleMs);
            star->MoveTo(static_cast<float>(end.starTarget.x), static_cast<float>(end.starTarget.y), kStarParticleMs);
        }
        Play(u"mg_5_sound_stars_ps_collision");
        m_state = kBigStarFlies;
        break;
    case kBigStarFlies: {
        UpdateReload(now);
        UpdateEmitters(now);
        m_bigStar.Update(now);
        const ParticleSystem2d* star = m_bigStar.GetParticleSystem();
        if (star && star->IsRunning())
            break;
        Constellation(k).FadeIn();
        Play(u"mg_5_sound_show_constellation");
        m_state = kConstellationAppears;
        break;
    }
    case kConstellationAppears: {
        UpdateReload(now);
        UpdateConstellations(now);
        m_bigStar.Update(now);
        const ParticleSystem2d* star = m_bigStar.GetParticleSystem();
        // Waits for the constellation and also for the last particles to die out, so the plate
        // does not open over a trail still fading.
        if (Constellation(k).IsFading() || (star && star->GetLiveCount() != 0))
            break;
        m_messageText = ETextTable::Instance().GetText(end.message);
        // After the last board this becomes 3, which selects no board: m_board stays on the solved
        // one, and MessageStep and Render take the index as the end of the game.
        m_boardIndex = k + 1;
        m_state = kMessageAppearing;
        ShowPlate(1.15f, m_messageFont.get());
        if (m_boardIndex < kBoardCount) {
            SelectBoard(m_boardIndex);
            SetStarRates();
        }
        break;
    }
    default:
        break;
    }
}

void CTemple_Minigame05Scene::StartStars() {
    const ItemPoint target = kBoardEnds[m_boardIndex].pathsPoint;
    // The flight lasts 2000 ms if the board still lists chips and 1000 ms if it has none.
    const int flightMs = 1000 + (m_board->GetChips().empty() ? 0 : 1000);
    std::vector<MG5_Shape>& shapes = m_board->GetShapes();
    // Emitters and shapes are paired by index, and the loop stops at the end of the shorter list.
    for (int i = 0; i < kEmitterCount && i < static_cast<int>(shapes.size()); ++i) {
        ParticleSystem2d* stars = m_starEmitters[static_cast<std::size_t>(i)].GetParticleSystem();
        if (!stars)
            continue;
        const AniItem& open = shapes[static_cast<std::size_t>(i)].OpenPicture();
        const ItemPoint at = open.GetPosition();
        // Stars leave from the middle of the picture: one at (300, 200) that is 60 wide and 40
        // high sends them from (330, 220).
        stars->SetPositionVector(Vec2SetFromInts(at.x + open.GetWidth() / 2, at.y + open.GetHeight() / 2));
        stars->MoveTo(static_cast<float>(target.x), static_cast<float>(target.y), flightMs);
        stars->Start(flightMs);
    }
}

int CTemple_Minigame05Scene::OnLButtonDown(int x, int y, int keys) {
    EAbstractScene::OnLButtonDown(x, y, keys);
    if (m_board)
        m_board->OnClick(x, y);
    return -1;
}

// Only animates the press, taking the face from its hover scale of 1.75 to 2.25. The reload itself
// waits for the release, which sets m_reloadClicked.
int CTemple_Minigame05Scene::OnLButtonDown2(int, int, int) {
    if (m_board && !m_board->IsBusy() && m_reloadArmed) {
        ReloadLayer(3).StartScaleTween(1.0f, 2.25f);
        Play(u"mg_5_sound_reload_btn_click");
    }
    return -1;
}

int CTemple_Minigame05Scene::OnLButtonUp(int, int, int) {
    if (!m_board)
        return -1;
    if (!m_board->IsBusy() && m_reloadArmed)
        ReloadLayer(3).StartScaleTween(1.0f, 1.75f);
    // Set for a release anywhere on the screen; PlayStep checks m_reloadArmed to see whether it
    // was over the button.
    if (!m_board->IsBusy())
        m_reloadClicked = true;
    return -1;
}

int CTemple_Minigame05Scene::OnRButtonDown(int x, int y, int keys) {
    EAbstractScene::OnLButtonDown(x, y, keys);
    if (m_board)
        m_board->OnLButtonUp();
    return -1;
}

void CTemple_Minigame05Scene::OnMouseMove(int x, int y, int keys) {
    EAbstractScene::OnMouseMove(x, y, keys);
    if (!m_board)
        return;
    m_board->OnMouseMove(x, y);
    // m_reloadArmed keeps its last value outside play and while the board is busy.
    if (m_state != kPlay || m_board->IsBusy())
        return;
    AniItem& glow = ReloadLayer(2);
    AniItem& face = ReloadLayer(3);
    if (RectContains(face.GetScreenRect(), x, y)) {
        m_reloadArmed = true;
        // A fade starts only from a fully hidden glow, and below only from a fully lit one. Mouse
        // moves during a fade therefore don't restart it or the scaling of the face.
        if (glow.GetAlpha() == 0) {
            glow.FadeIn();
            face.StartScaleTween(1.0f, 1.75f);
        }
    } else {
        m_reloadArmed = false;
        if (glow.GetAlpha() == 255) {
            glow.FadeOut();
            face.StartScaleTween(1.0f, 1.0f);
        }
    }
}

void CTemple_Minigame05Scene::DrawText(const SpriteHolder& holder, EFont* font, const std::u16string& text, int x,
                                       int y) {
    if (font)
        font->DrawText(holder, text, Vec2SetFromInts(x, y), 0);
}

// Draws from back to front, so the cover hides the niche and the crystal, the board lies over the
// scenery, and the plate with its texts lies over the board.
void CTemple_Minigame05Scene::Render(const SpriteHolder& holder) {
    m_background.Draw(holder);
    m_sLines.Draw(holder);
    m_circles.Draw(holder);
    m_constellationBack.Draw(holder);
    for (AniGroup& constellation : m_constellations)
        constellation.Draw(holder);
    // The range test needs the opening states to have values that lie together between
    // kCoverMoving and kCoverDown; a state added among them would draw the niche too.
    if (m_state >= kCoverMoving && m_state <= kCoverDown) {
        m_niche.Draw(holder);
        m_crystal.Draw(holder);
        m_crystalHighlight.Draw(holder);
        m_crystalFlash.Draw(holder);
    }
    m_cover.Draw(holder);
    m_foreground.Draw(holder);
    m_reloadButton.Draw(holder);
    // The label is centred on x = 755 by taking off half its width: a text 90 wide starts at 710.
    // The message further down is centred on 512 in the same way.
    if (m_reloadFont)
        DrawText(holder, m_reloadFont.get(), m_reloadText,
                 755 - static_cast<int>(m_reloadFont->GetTextWidth(m_reloadText)) / 2, 643);
    if (m_board)
        m_board->Draw(holder);
    m_plate.Draw(holder);
    DrawText(holder, m_noMoreStepsFont.get(), m_noMoreStepsText, 346, 294);
    if (m_messageFont)
        DrawText(holder, m_messageFont.get(), m_messageText,
                 512 - static_cast<int>(m_messageFont->GetTextWidth(m_messageText)) / 2, 294);
    // Once the last board is solved the index equals kBoardCount and the star streams are no
    // longer drawn, while the big star below still is.
    if (m_boardIndex < kBoardCount) {
        for (PSItem& emitter : m_starEmitters)
            emitter.Draw(holder);
    }
    m_bigStar.Draw(holder);
}
