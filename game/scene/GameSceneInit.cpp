/*
 * Brings a level scene from its parameter files to a playable first screen. Init runs numbered
 * steps in a fixed order: parameters, the level description, then the panels, dialogues, diary,
 * effects and first find list that build on it. LoadLevelDescription fills m_level, which
 * SetupFirstScreen and later steps read, so they cannot come before it. A failed step goes through
 * InitFailed, which records its number, and loading ends at once with whatever earlier steps made
 * still in place.
 */
#include "game/scene/GameScene.h"

#include "engine/core/Game.h"
#include "engine/data/Log.h"
#include "engine/data/Random.h"
#include "engine/data/Strings.h"
#include "engine/data/XmlDocument.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/interface/HintParticles.h"
#include "game/scene/LevelXml.h"

#include <tinyxml.h>

#include <utility>

namespace {

// A cue name has one file, but files may be shared: the hint and paper particle cues use the same
// one, as do the wrong use and need item cues. Changing a row alters one cue, while replacing such
// a file on disk alters both.
constexpr SoundCueRow kLevelCues[] = {
    {GameScene::kCuePenalty, u"sounds/01/sg_004.ogg"},
    {GameScene::kCuePaperParticles, u"sounds/01/si_003.ogg"},
    {GameScene::kCueWrongUse, u"sounds/01/sg_003.ogg"},
    {GameScene::kCueKeyItemMain, u"sounds/01/sg_002.ogg"},
    {GameScene::kCueTakeItem, u"sounds/01/sg_001.ogg"},
    {GameScene::kCueTakeKeyItem, u"sounds/01/sg_01_002.ogg"},
    {GameScene::kCueKeyItemInInventory, u"sounds/01/sg_009.ogg"},
    {GameScene::kCueNewTask, u"sounds/01/si_005.ogg"},
    {GameScene::kCueDiary, u"sounds/01/si_000.ogg"},
    {GameScene::kCueHint, u"sounds/01/si_003.ogg"},
    {GameScene::kCueNeedItem, u"sounds/01/sg_003.ogg"},
    {GameScene::kCuePaperItem, u"sounds/01/si_001.ogg"},
};

// The settings of a particle effect as the scene gives them after loading.
struct EffectSettings {
    std::uint32_t color = 0;
    float scale = 1.0f;
    int rate = 0;
    int minSpeed = 0;
    int maxSpeed = 0;
    int duration = 0; // 0 keeps the file's
};

// The settings go on after the file has been loaded, so they take the place of the file's. The
// handle is returned even if no effect is behind it, so a caller that needs the effect itself has
// to look it up again and test for null.
int AddEffect(EAbstractScene& scene, std::u16string_view file, const EffectSettings& settings) {
    const int handle = scene.AddParticleSystem(file);
    ParticleSystem2d* effect = scene.GetParticleSystem(handle);
    if (!effect)
        return handle;
    effect->SetBlendMode(ParticleSystem2d::kBlendAdditive);
    effect->SetColor(settings.color, true);
    effect->SetUniformScale(settings.scale);
    effect->SetRate(settings.rate);
    effect->SetSpeedRange(settings.minSpeed, settings.maxSpeed);
    // A duration of -1 counts as set and is passed on, as for the focus effect; 0 alone skips the
    // call.
    if (settings.duration != 0)
        effect->SetDuration(settings.duration);
    return handle;
}

} // namespace

// The general line is logged only if the warning count has not moved since the caller noted it.
// With 4 before the step and 5 now, the cause is already in the log and this stays quiet; with 4
// and 4 it writes its line. The step number is stored either way, and the result is false so that
// callers can return it directly.
bool GameScene::InitFailed(int step, const char* what, std::u16string_view file, int warningsBefore) {
    m_failedInitStep = step;
    if (engine::WarningCount() == warningsBefore)
        engine::LogWarning("%s: the level cannot be set up: %s (step %d)", Utf8FromWide(file).c_str(), what, step);
    return false;
}

// The steps are numbered as the level loading counts them; a failure names its step.
bool GameScene::Init() {
    // 1, 2: the level's parameters, then the panel's, all through ReadInitParam.
    int warnings = engine::WarningCount();
    if (!LoadParams(m_paramFileName, kPathFormat))
        return InitFailed(1, "its parameter file does not load", m_paramFileName, warnings);

    // The count is taken afresh for the new step. With the old one, a harmless warning from the
    // step before would pass for this step's own message and hide its failure.
    warnings = engine::WarningCount();
    if (!LoadParams(kInterfaceParamFile, kPathFormat))
        return InitFailed(2, "the panel's parameter file does not load", kInterfaceParamFile, warnings);

    // 3: the in-game menu, its events and the game's profiles.
    warnings = engine::WarningCount();
    if (!m_inGameMenu.Init())
        return InitFailed(3, "the in-game menu cannot be made", m_paramFileName, warnings);
    for (const int event :
         {CInGameMenuScene::kEventOpened, CInGameMenuScene::kEventClosed, CInGameMenuScene::kEventSaveRequest,
          CInGameMenuScene::kEventSoundVolume, CInGameMenuScene::kEventSfxVolume})
        m_inGameMenu.Subscribe(event, this);
    EGame* game = GetGame();
    m_inGameMenu.SetProfiles(game ? &game->GetProfiles() : nullptr);

    // 4: the minigame panel's parameters.
    warnings = engine::WarningCount();
    if (!LoadParams(kMinigameParamFile, kPathFormat))
        return InitFailed(4, "the minigame panel's parameter file does not load", kMinigameParamFile, warnings);

    // 5 to 7: the level file, its events file named, its first screen.
    const std::u16string levelFile = WideFromUtf8(m_levelFileName);
    warnings = engine::WarningCount();
    if (!LoadLevelDescription(m_levelFileName))
        return InitFailed(5, "its level file does not load", levelFile, warnings);

    // Passing the current count makes the comparison in InitFailed equal, so its line is certain
    // to be written. Step 17 does the same.
    if (m_level.settings.eventsFile.empty())
        return InitFailed(6, "the level file names no \"events\"", levelFile, engine::WarningCount());

    warnings = engine::WarningCount();
    if (!SetupFirstScreen())
        return InitFailed(7, "the first screen cannot be set up", levelFile, warnings);

    // 8, 9: the change-screen arrow and the hover title's box.
    warnings = engine::WarningCount();
    if (!m_arrow.Init())
        return InitFailed(8, "the change-screen arrow cannot be made", CChangeScreenArrow::kArrowFile, warnings);

    warnings = engine::WarningCount();
    if (!CreateHoverTitleBack())
        return InitFailed(9, "the title box cannot be made", kTitleBackFile, warnings);

    // 10 to 12: the dialogue panel with the level's events, the group panel, the shared dialogues.
    warnings = engine::WarningCount();
    if (!EQelDialogScene::LoadDialogResources(m_level.settings.eventsFile))
        return InitFailed(10, "the dialogue panel cannot be set up", m_level.settings.eventsFile, warnings);

    warnings = engine::WarningCount();
    if (!SetupGroupMode())
        return InitFailed(11, "the group panel cannot be made", kGroupPanelFile, warnings);

    warnings = engine::WarningCount();
    XmlDocument commonDialogs;
    if (!levelxml::LoadLevelDocument(kCommonDialogsFile, commonDialogs))
        return InitFailed(12, "the shared dialogues do not load", WideFromUtf8(kCommonDialogsFile), warnings);
    // These dialogues are parsed after the level's own data, which LoadLevelDescription has
    // already handed to the dialogue scene.
    EQelDialogScene::ParseDialogs(commonDialogs.Document().RootElement());

    // 13 to 16: the comics player, the panel, the diary with both event stores, the effects.
    warnings = engine::WarningCount();
    if (!ComicsScene::LoadComicsResources())
        return InitFailed(13, "the comics player cannot be set up", m_paramFileName, warnings);

    InterfacePanelScene::SetAllTakenTextVariant(m_level.settings.collectMode);
    warnings = engine::WarningCount();
    if (!InterfacePanelScene::Init())
        return InitFailed(14, "the interface panel cannot be set up", kInterfaceParamFile, warnings);

    DnevnikScene::SetEventStores(game ? &game->GetDialogSystem() : nullptr, &GetLevelEventStore());
    warnings = engine::WarningCount();
    if (!DnevnikScene::Init())
        return InitFailed(15, "the diary cannot be set up", DnevnikScene::kParamFile, warnings);

    warnings = engine::WarningCount();
    if (!LoadHintEffects())
        return InitFailed(16, "the hint particles cannot be made", kHintParticlesFile, warnings);

    // 17: the first find list, in the level's order, straight onto the paper.
    if (!BuildFirstFindList(m_rootScreen, m_findRecords))
        return InitFailed(17, "the first find list cannot be made", levelFile, engine::WarningCount());
    // The records are put in order before they go to the panel; pushing first would hand it the
    // order in which they were built.
    ApplyStageOrder(m_findRecords, m_swapHistory, GetCurrentFindStage(), false);
    PushFindListToPanel(m_findRecords, GetCurrentFindStage(), false, true, true);

    // 18, 19: the black overlay of screen changes, the two title fonts.
    m_blackOverlay = AddAniObject(kBlackOverlayFile);
    if (m_blackOverlay != -1)
        AddToUpdateList(m_blackOverlay);
    SetObjectParamF(m_blackOverlay, kObjScale, 256.0f, 192.0f);
    // Alpha 0 keeps the stretched overlay invisible until something raises it; otherwise it would
    // cover the scene from the start.
    SetObjectParam(m_blackOverlay, kObjAlpha, 0, 0);

    warnings = engine::WarningCount();
    // Both fonts share step 19; the text and file name passed to InitFailed tell which one is
    // meant.
    if (!m_titleFont.Load(kTitleFontFile))
        return InitFailed(19, "the title font does not load", kTitleFontFile, warnings);
    warnings = engine::WarningCount();
    if (!m_hoverFont.Load(kHoverFontFile))
        return InitFailed(19, "the hover font does not load", kHoverFontFile, warnings);

    // 20: the minigame panel.
    warnings = engine::WarningCount();
    if (!EMinigameHelpScene::LoadHelpResources())
        return InitFailed(20, "the minigame panel cannot be set up", kMinigameParamFile, warnings);

    // 21: while the collect screen's list runs, the inventory stays locked.
    if (GetScreenStage() == 0)
        InterfacePanelScene::SetInventoryLocked(false, true, false);

    // 22: the gadget, whatever its parts, and the events the scene listens to.
    m_gudget.Init();
    for (const int event : {0, 1, 2, 3})
        m_gudget.Subscribe(event, this);
    // The minigame panel's diary and main-menu buttons.
    for (const int event : {256, 257})
        event_system::CEventPublisher::Subscribe(event, this);

    // 23 to 26: sparkle regions, the panel's offset for the collect screen, the arrows (with the
    // screen changes), the level-wide cues.
    RebuildLightRegionsTree(m_rootScreen);
    std::u16string collectScreen;
    GetCollectScreenId(collectScreen, nullptr);
    InterfacePanelScene::ApplyScreenKeyItemsOffset(collectScreen);
    RefreshChangeScreenArrows(GetCurrentScreenId(), false, false);

    // The rows leave the flags out, so the defaults of SoundCueRow apply. The cues are added last,
    // so a failure at an earlier step leaves m_levelCues without them.
    for (const SoundCueRow& cue : kLevelCues)
        m_levelCues.AddCue(cue.name, cue.file, cue.flags);
    return true;
}

bool GameScene::LoadLevelDescription(std::string_view fileName) {
    // The document owns the element tree, so root must not be used after this function returns.
    // The parsers below have to copy whatever they want to keep.
    XmlDocument document;
    const TiXmlElement* root = LoadLevelFile(fileName, document);
    if (!root)
        return false;
    // A failed read does not stop the parsers after it; the result is returned at the end, and
    // Init then gives up at step 5.
    const bool read = ReadLevelModel(root, this, m_level, &m_levelTitle);
    m_arrow.ReadMode(root->FirstChildElement("init_data"));
    EQelDialogScene::ParseDialogsData(root);
    DnevnikScene::ReadTaskerData(root);
    ComicsScene::ParseComicsData(root);
    EGame* game = GetGame();
    // A hint count of 0 or less leaves the game's own number unchanged.
    if (game && m_level.settings.hints > 0)
        game->SetLevelHints(m_level.settings.hints);
    return read;
}

bool GameScene::SetupFirstScreen() {
    m_levelTitle.LoadFont(m_levelTitle.GetFontFileName());
    for (BuiltUpItemRecipe& recipe : m_level.recipes) {
        for (const std::unique_ptr<CScreenItem>& output : recipe.result)
            output->LoadResources(this);
    }
    for (const std::unique_ptr<CGameScreen>& screen : m_level.screens) {
        if (!screen->LoadResources(this))
            return false;
    }
    // This has to stand before front(), which is undefined on an empty vector.
    if (m_level.screens.empty())
        return false;
    m_currentScreenIndex = 0;
    // Both pointers are borrowed from m_level.screens, which owns the screens; they dangle if the
    // first screen is destroyed or replaced.
    m_currentScreen = m_rootScreen = m_level.screens.front().get();
    // The root screen is reached through no region of another screen; of a link it needs only the
    // point where hints enter it.
    m_rootLink = std::make_unique<CSubScreen>();
    m_rootLink->LinkScreen(m_rootScreen);
    m_rootLink->hintEnterPosition = m_rootScreen->hint.enterPosition;
    ResetScreenAnimations(m_rootScreen);
    if (m_level.settings.backFilling)
        m_rootScreen->ReverseUnticketedOrder(true);
    return true;
}

void GameScene::ResetScreenAnimations(CGameScreen* screen) {
    if (!screen)
        return;
    for (CGameAnimationObject& animation : screen->animations) {
        animation.waitStart = -1;
        // With a maximum above the minimum and a non-negative random number, the wait runs from
        // minInterval to just under maxInterval. For 2000 and 5000 the span is 3000, and a random
        // 7500 gives 2000 + 1500 = 3500.
        const int span = animation.maxInterval - animation.minInterval;
        // A zero span would mean a division by zero in the remainder, so equal limits get the same
        // -1 as a minimum of -1.
        if (animation.minInterval == -1 || span == 0)
            animation.waitLength = -1;
        else
            animation.waitLength = animation.minInterval + RandomInt() % span;
    }
}

bool GameScene::CreateHoverTitleBack() {
    m_titleBack = AddAniObject(kTitleBackFile);
    EAniObject* back = GetAniObject(m_titleBack);
    if (!back)
        return false;
    back->SetOrientation(1);
    return true;
}

bool GameScene::SetupGroupMode() {
    m_groupState = -1;
    m_groupPanel = AddAniObject(kGroupPanelFile);
    // The tests run left to right, so the font is not loaded when the panel is missing.
    if (m_groupPanel == -1 || !m_counterFont.Load(kCounterFontFile))
        return false;
    m_counterFont.SetUniformScale(1.3f);
    m_counterFont.SetColor(0xFF000000u, true);
    // Below the screen until a group collection brings it up.
    SetObjectParamF(m_groupPanel, kObjPosition, kGroupPanelRest.x, kGroupPanelRest.y);
    return true;
}

// The hint particles are the one part whose failure is reported. The plain effects are taken
// without a check, and the contact light is optional: if its file does not load, m_contactLight
// keeps its earlier value and the result is still true.
bool GameScene::LoadHintEffects() {
    m_objectEffect = AddEffect(*this, u"particles/ps_object.xml", {0xFF444422u, 1.5f, 50, 60, 80, 500});
    m_itemEffect = AddEffect(*this, u"particles/ps_item.xml", {0xFF777744u, 2.0f, 300, 20, 40, 0});
    m_focusEffect = AddEffect(*this, u"particles/object_focus.xml", {0xFF777777u, 1.0f, 100, 2, 4, -1});
    if (ParticleSystem2d* focus = GetParticleSystem(m_focusEffect))
        focus->SetAlphas(0, 255, 0);
    // The trails use the item effect's file, colour and scale, but at a rate of 50 instead of 300,
    // and each has its own handle.
    for (int& trail : m_itemTrails)
        trail = AddEffect(*this, u"particles/ps_item.xml", {0xFF777744u, 2.0f, 50, 20, 40, 0});
    for (int& handle : m_hintParticles) {
        auto hint = std::make_unique<EHintParticles>();
        // Hint objects added in earlier rounds stay in the scene, with their handles set, when a
        // later one fails here.
        if (!hint->Load(kHintParticlesFile))
            return false;
        hint->SetSpeedRange(5, 10);
        hint->SetColor(0x44996600u, true);
        hint->SetBlendMode(ParticleSystem2d::kBlendAdditive);
        hint->SetRate(100);
        // Ownership passes to the scene and hint is empty afterwards, so its settings have to be
        // made before this line.
        handle = AddObject(std::unique_ptr<EAbstractObject>(std::move(hint)), kKindAni);
    }
    auto light = std::make_unique<EHintParticles>();
    if (light->Load(kContactLightFile)) {
        light->SetRate(100);
        // The range is one unit wide, so the light's particles live for practically the same time.
        light->SetLifeRange(1000, 1001);
        light->SetSpeedRange(5, 20);
        light->SetColor(0x44333333u, true);
        light->SetAlphas(0, 255, 0);
        light->SetUniformScale(2.0f);
        light->SetBlendMode(ParticleSystem2d::kBlendAdditive);
        light->SetScaleRange(1.0f, 1.0f);
        m_contactLight = AddObject(std::unique_ptr<EAbstractObject>(std::move(light)), kKindAni);
    }
    return true;
}
