/*
 * Puts a real interface panel under test with its owner replaced by a recorder. Each overridden
 * hook writes a line to one shared log, and hooks with a result mostly return an answer the test
 * set beforehand. Playing cues are polled into the same log before each line, so sounds and hooks
 * can be compared as one sequence. The fixture brings up platform, window, pack, texts and sound
 * in that order, and time moves only when a test runs updates.
 */
#include "tests/game/interface/PanelTestEnv.h"

#include "engine/audio/SoundMaster.h"
#include "engine/core/InputState.h"
#include "engine/data/DataPack.h"
#include "engine/data/Random.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/graphics/TextureManager.h"
#include "tests/support/DemoGameTest.h"

#include <array>
#include <map>
#include <optional>

namespace paneltest {

namespace gfx = platform::gfx;

namespace {

struct CueName {
    const char16_t* cue;
    const char* shortName;
};
// When several cues are playing at the same look, they are logged in this table's order, not in
// the order they started.
constexpr CueName kCues[] = {
    {InterfacePanelScene::kCueInventorySlide, "slide"},
    {InterfacePanelScene::kCueHintFilled, "filled"},
    {InterfacePanelScene::kCueButton, "button"},
    {InterfacePanelScene::kCueHoverItem, "hover"},
};

} // namespace

std::string Narrow(const std::u16string& text) {
    return Utf8FromWide(text);
}

namespace {

// Distinct addresses that stand for item records; never read through.
std::array<int, 16> g_itemTokens{};

} // namespace

CScreenItem* Item(int n) {
    // Valid numbers are 0 to 15; at() throws for others instead of forming a stray address.
    return reinterpret_cast<CScreenItem*>(&g_itemTokens.at(static_cast<std::size_t>(n)));
}

std::string ItemName(const CScreenItem* item) {
    if (!item)
        return "null";
    // Compares addresses only, so a pointer that is not one of the tokens can be named without
    // being read.
    for (std::size_t i = 0; i < g_itemTokens.size(); ++i) {
        if (item == Item(static_cast<int>(i)))
            return "item" + std::to_string(i);
    }
    return "?";
}

// ---- PanelOwner ----

int PanelOwner::Press(int x, int y, int keys) {
    // The result of the button pass is dropped: the panel gets the press even if a button took it,
    // and only the panel's answer is returned.
    EAbstractScene::OnLButtonDown(x, y, keys);
    return InterfacePanelScene::OnLButtonDown(x, y, keys);
}

int PanelOwner::Move(int x, int y) {
    GlobalInputState().OnMouseMove(x, y);
    return HandleMouseMove(x, y, 0);
}

void PanelOwner::FillFindList(int count, const std::vector<int>& pictures, int locked, bool backup) {
    // The backup has to come before the clear, while the old entries are still there; the changed
    // ones are marked once the new list is complete.
    if (backup)
        BackupFindList();
    ClearFindList();
    for (int i = 0; i < 7; ++i) {
        const bool real = i < count;
        // With count 2, places 0 and 1 become "it1" and "it2" with items 1 and 2, while places 2
        // to 6 become "none" with an empty name and item 0.
        const std::u16string id = real ? u"it" + std::u16string(1, static_cast<char16_t>(u'1' + i)) : u"none";
        const std::u16string name = real ? u"name" + std::u16string(1, static_cast<char16_t>(u'1' + i)) : u"";
        // A picture list shorter than count is allowed; the places beyond it get -1.
        const int picture =
            real && static_cast<std::size_t>(i) < pictures.size() ? pictures[static_cast<std::size_t>(i)] : -1;
        AddFindListEntry(0, id, picture, &name, real, i == locked, true, 1, Item(real ? i + 1 : 0));
    }
    if (backup)
        MarkChangedFindListEntries();
}

void PanelOwner::Click(int x, int y) {
    Move(x, y);
    Press(x, y);
}

void PanelOwner::NoteCues() {
    for (const CueName& name : kCues) {
        // Only a cue still playing at this moment is seen. Stopping it keeps the next look from
        // logging the same playback again.
        const CSfxItem* cue = m_cues.Cue(m_cues.FindCue(name.cue));
        if (cue && cue->IsPlaying()) {
            log.push_back(std::string("cue ") + name.shortName);
            m_cues.Stop(name.cue);
        }
    }
}

void PanelOwner::Note(const std::string& line) {
    // Cues go in first because they started before the hook that is being logged.
    NoteCues();
    log.push_back(line);
}

std::vector<std::string> PanelOwner::Take() {
    NoteCues();
    std::vector<std::string> lines;
    lines.swap(log);
    return lines;
}

int PanelOwner::Handle(const char* name) const {
    // Built anew on each call, so it holds the panel's handles as they are now. An unknown name
    // gives -1.
    const std::map<std::string, int> handles = {
        {"paper", m_paper},
        {"back layer", m_backLayer},
        {"back layer up", m_backLayerUp},
        {"glass", m_glass},
        {"main menu", m_mainMenuButton},
        {"inventory", m_inventoryButton},
        {"inventory light", m_inventoryButtonLight},
        {"inventory lock", m_inventoryLock},
        {"diary", m_diaryButton},
        {"diary light", m_diaryButtonLight},
        {"word hint", m_wordHintButton},
        {"word hint fill", m_wordHintFill},
        {"back", m_backButton},
        {"back backing", m_backButtonBacking},
        {"word box", m_wordCaptionBox},
        {"object box", m_objectCaptionBox},
        {"hint sparkle", m_hintSparkleEmitter},
        {"diary glow", m_diaryGlowEmitter},
        {"diary sparkle", m_diarySparkleEmitter},
        {"sweep", m_sweepEmitter},
        {"cross-out", m_crossOutEmitter},
        {"frame up", m_framePieces[kFrameUp]},
        {"word hint fill surface", m_wordHintFillSurface},
        {"word hint light", m_wordHintLight},
        {"inventory row light", m_inventoryRowLight},
        {"dimming point", m_dimmingPoint},
        {"dimming band", m_dimmingBand},
        {"hint light", m_hintLight},
        {"lock mark", m_lockMark},
        {"find place", m_findPlace},
        {"plus", m_plusMark},
        {"cross-out line", m_crossOutLine},
        {"cross-out back light", m_crossOutBackLight},
    };
    const auto it = handles.find(name);
    return it == handles.end() ? -1 : it->second;
}

PointF PanelOwner::Position(const char* name) const {
    const EAniObject* object = Object(name);
    return object ? object->GetPosition() : PointF{-1.0f, -1.0f};
}

testsupport::ScreenPoint PanelOwner::Centre(const char* name) const {
    const std::optional<testsupport::ScreenPoint> centre = testsupport::ButtonCentre(*this, Handle(name));
    // A missing button fails the test but does not stop it; the caller goes on with the point -1,
    // -1.
    EXPECT_TRUE(centre) << "no centre on the panel's " << name;
    return centre.value_or(testsupport::ScreenPoint{-1, -1});
}

void PanelOwner::OnMainMenuButton(bool animate, int force) {
    // Flags are logged as digits, so a call with true and 0 reads "main menu 1 0".
    Note("main menu " + std::to_string(animate) + " " + std::to_string(force));
}

void PanelOwner::OnDiaryButton(bool open) {
    Note("diary " + std::to_string(open));
}

void PanelOwner::OnBackButton(int time) {
    Note("back " + std::to_string(time));
}

void PanelOwner::OnInventorySlideEnd(bool open) {
    // Logged before the callback runs, so lines the callback causes come after this one.
    Note("slide end " + std::to_string(open));
    if (onSlideEnd)
        onSlideEnd();
}

void PanelOwner::OnPanelButton() {
    Note("panel button");
}

void PanelOwner::OnInventoryButton() {
    Note("inventory button");
}

void PanelOwner::EnableButtons(bool enabled) {
    // Noted before the panel's own work, so hooks called from inside it are logged later.
    Note("enable buttons " + std::to_string(enabled));
    InterfacePanelScene::EnableButtons(enabled);
}

bool PanelOwner::TryCombineItems(CScreenItem* held, CScreenItem* other) {
    Note("combine " + ItemName(held) + " " + ItemName(other));
    return combineAnswer;
}

int PanelOwner::OnFindEntryChosen(CScreenItem* item) {
    Note("find entry chosen " + ItemName(item));
    return findEntryAnswer;
}

int PanelOwner::OnInventoryItemChosen(CScreenItem* item, PointF point) {
    // The casts drop the fraction: a point of 12.9, 40.2 is logged as "12 40".
    Note("inventory item chosen " + ItemName(item) + " " + std::to_string(static_cast<int>(point.x)) + " " +
         std::to_string(static_cast<int>(point.y)));
    return inventoryItemAnswer;
}

int PanelOwner::RequestFindHint(int time) {
    Note("find hint " + std::to_string(time));
    return findHintAnswer;
}

void PanelOwner::OnItemPicked(CScreenItem* item) {
    Note("picked " + ItemName(item));
}

void PanelOwner::GetHeldItemOffset(CScreenItem*, PointF& offset) {
    offset = heldItemOffset;
}

int PanelOwner::MarkScreenAllTaken(const std::u16string& screenId) {
    // The panel's own version runs only when the answer is -1, and before the note, so hooks it
    // calls are logged ahead of this line. With another answer it is not called at all.
    const int answer = allTakenAnswer == -1 ? InterfacePanelScene::MarkScreenAllTaken(screenId) : allTakenAnswer;
    Note("all taken " + Narrow(screenId) + " " + std::to_string(answer));
    return answer;
}

void PanelOwner::AfterAllTaken() {
    Note("after all taken");
}

void PanelOwner::OnCollectAllStart() {
    Note("collect all start");
}

void PanelOwner::OnCollectAllEnd() {
    Note("collect all end");
}

void PanelOwner::OnPanelNotify(int count) {
    Note("notify " + std::to_string(count));
}

void PanelOwner::OnHintChoiceFailed() {
    Note("choice failed");
}

bool PanelOwner::CanUseFindEntry(CScreenItem* item) {
    Note("can use " + ItemName(item));
    return canUseFindEntry;
}

// ---- PanelTest ----

void PanelTest::SetUp() {
    ASSERT_TRUE(m_platform.Started());
    ASSERT_TRUE(m_window.Create(u"panel tests", 1024, 768, false));
    ASSERT_TRUE(GlobalDataPack().Open(testsupport::BuiltDemoPack()));
    ASSERT_GT(ETextTable::Instance().Load(u"rus", u"common_texts.xml"), -1);
    ASSERT_TRUE(GlobalSoundMaster().Init());
    // A fixed seed makes the random choices repeat from run to run.
    SeedRandom(7);
}

void PanelTest::TearDown() {
    // The panel goes first, while the sound, textures and window it was built on still exist.
    m_panel.reset();
    GlobalInputState().Clear();
    // Textures and sounds go while the window and the platform are up.
    GlobalSoundMaster().FreeAll();
    GlobalTextureManager().ReleaseAll();
    m_window.Release();
    m_pack.reset();
}

void PanelTest::UsePackFromDemo(const std::function<bool(const std::u16string&)>& keep,
                                const std::vector<std::pair<std::u16string, std::string>>& extra) {
    const testsupport::PackEntries entries = testsupport::DemoPackEntries(extra, {}, keep);
    // The old pack closes the global one when it goes, so it goes first.
    m_pack.reset();
    m_pack = std::make_unique<testsupport::ScopedPack>(entries);
    // Clears the texts read from the previous pack before loading again. The load result is not
    // checked, so a pack without the text file does not fail here.
    ETextTable::Instance().Clear();
    ETextTable::Instance().Load(u"rus", u"common_texts.xml");
}

bool PanelTest::MakePanel(bool allTakenVariant) {
    m_panel = std::make_unique<PanelOwner>();
    // Parameters are read before Init, and only the result of Init is returned.
    m_panel->LoadParams(u"interface_init_params.xml", u"data/scr_eng/%s");
    m_panel->SetAllTakenTextVariant(allTakenVariant);
    return m_panel->Init();
}

void PanelTest::RunUntil(std::uint32_t until, std::uint32_t step) {
    // Time carries over between calls: from 1000, running until 1100 updates six times and leaves
    // the clock at 1120, where the next call starts. An end already passed does nothing, and a
    // zero step would never finish.
    while (m_now <= until) {
        m_panel->Update(m_now);
        m_now += step;
    }
}

gfx::PixelBuffer PanelTest::Frame(const std::function<void(const SpriteHolder&)>& draw) {
    SpriteHolder holder;
    holder.renderer = m_window.GetRenderer();
    return testsupport::DrawFrame(holder, draw);
}

} // namespace paneltest
