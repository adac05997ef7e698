/*
 * Sets up and tears down the game scene, takes its parameters and finds things in the level model.
 * The level owns its screens, and each screen leads to further ones through its sub-screen links;
 * the lookups walk these links depth first and return plain pointers into the model, or null.
 * Those pointers, like m_currentScreen and m_rootScreen, are good only until RemoveAllObjects
 * drops the screens. The stage and collect-screen queries start from the current screen, so their
 * answers change as the player moves.
 */
#include "game/scene/GameScene.h"

#include "engine/core/InputState.h"
#include "engine/data/Log.h"
#include "engine/data/NumberText.h"
#include "engine/data/Strings.h"

#include <utility>

namespace {

// A parameter's number; 0 when there is none.
int NumberValue(const std::string& text) {
    return number_text::IntOr(text, 0);
}

} // namespace

// The ids start at -1, the value the getters below also return for an index out of range. The
// timers are made once here and their ids kept.
GameScene::GameScene() {
    m_hintParticles.fill(-1);
    m_itemTrails.fill(-1);
    m_penaltyTimer = AddTimer(1000, false, false);
    m_graceTimer = AddTimer(1000, false, false);
    for (int& timer : m_fadeTimers)
        timer = AddTimer(1000, false, false);
}

// The screens remove their objects through this scene, so it has to happen here, while the scene's
// members and bases still exist. The qualified name spells out that no override of a derived class
// runs at this point.
GameScene::~GameScene() {
    GameScene::RemoveAllObjects(true);
}

// Names handled here are still passed on to all three base readers, but only the dialog scene's
// answer is returned. A name recognised here can therefore still yield false.
bool GameScene::ReadInitParam(const std::string& name, const std::string& value, const std::string& extra) {
    if (name == "level_filename") {
        m_levelFileName = value;
    } else if (name == "time_open_panel_before_flying_item") {
        m_timeOpenPanel = NumberValue(value);
    } else if (name == "time_show_finding_object") {
        m_timeShowFinding = NumberValue(value);
        // Zero stands for "not given": a value of "0" and text that is no number both end up as
        // kDefaultFindingTime. The panel time above has no such fallback and keeps 0.
        if (m_timeShowFinding == 0)
            m_timeShowFinding = kDefaultFindingTime;
    } else if (name == "time_hide_finding_object") {
        m_timeHideFinding = NumberValue(value);
        if (m_timeHideFinding == 0)
            m_timeHideFinding = kDefaultFindingTime;
    }
    DnevnikScene::OnTextParam(name, value, extra);
    InterfacePanelScene::OnParam(name, value, extra);
    return EQelDialogScene::OnParam(name, value, extra);
}

bool GameScene::OnParam(const std::string& name, const std::string& value, const std::string& param) {
    return ReadInitParam(name, value, param);
}

bool GameScene::LoadDialogResources(std::u16string_view paramFileName) {
    // Stored before Init runs, so that the name is already in place during it.
    m_paramFileName = paramFileName;
    // The game scene's own Init: a level's Init is what called this.
    return GameScene::Init();
}

// Order matters: each screen first removes its objects from this scene, then the screens are
// destroyed, then the pointers into them are cleared, and only after that do the base classes drop
// what they hold.
void GameScene::RemoveAllObjects(bool free) {
    for (const std::unique_ptr<CGameScreen>& screen : m_level.screens)
        screen->RemoveObjects(*this);
    m_level.screens.clear();
    m_rootLink.reset();
    // The screens are gone: nothing may point into them.
    m_currentScreen = nullptr;
    m_rootScreen = nullptr;
    m_currentScreenIndex = -1;

    EQelDialogScene::RemoveAllObjects(free);
    EAbstractScene::RemoveAllObjects(free);
    ComicsScene::ResetComics(free);
    EAbstractScene::RemoveAllObjects(free);
}

// ---- The level model ----

void GameScene::GetCollectScreenId(std::u16string& id, const std::u16string* screenId) const {
    if (!m_level.settings.collectMode) {
        id = kUnknownScreen;
        return;
    }
    // A given id is searched from the root screen down; a null screenId means the current screen.
    // An id that is not found is handed back unchanged, and only a missing current screen gives
    // kUnknownScreen.
    const CGameScreen* screen = screenId ? FindScreen(*screenId, m_rootScreen) : m_currentScreen;
    if (!screen) {
        id = screenId ? *screenId : std::u16string(kUnknownScreen);
        return;
    }
    const bool ownParent = !screen->parentCollectScreen.empty() && screen->parentCollectScreen != screen->id;
    id = ownParent ? screen->parentCollectScreen : screen->id;
}

int GameScene::GetScreenStage() const {
    std::u16string id;
    GetCollectScreenId(id, nullptr);
    return m_stageTable.GetStage(id);
}

// Rebuilds the screen first and then everything below it, with kNoneId as the item. Links without
// a screen end at the null check.
void GameScene::RebuildLightRegionsTree(CGameScreen* screen) {
    if (!screen)
        return;
    screen->RebuildLightRegions(&GetLevelEventStore(), std::u16string(kNoneId));
    for (const std::unique_ptr<CSubScreen>& link : screen->subScreens)
        RebuildLightRegionsTree(link->GetScreen());
}

// The pointer may have come to rest on one of the level's buttons (a comics' SKIP) while the
// loading screen showed: unmoved, a press there would find the button unlit and take nothing.
void GameScene::OnBecameCurrent() {
    const EInputState& input = GlobalInputState();
    OnMouseMove(input.mouseX, input.mouseY, 0);
}

bool GameScene::IsInteractionAllowed() {
    // A change through black has been asked for: what its entry will set up (a comics stage
    // ending, a minigame left) is not there yet, so nothing may act or be saved before the fade.
    if (!m_interactive || m_screenChangeAsked)
        return false;
    // A visible cursor is enough by itself, and AllowInteraction is then not called at all.
    if (m_cursorVisible)
        return true;
    return AllowInteraction(false) || m_gudget.IsEnabled();
}

int GameScene::GetHintParticlesId(int index) const {
    return index >= 0 && index < kHintParticleCount ? m_hintParticles[static_cast<std::size_t>(index)] : -1;
}

int GameScene::GetItemTrailId(int index) const {
    return index >= 0 && index < kHintParticleCount ? m_itemTrails[static_cast<std::size_t>(index)] : -1;
}

// ---- Lookups ----

CGameScreen* GameScene::FindScreen(std::u16string_view id, CGameScreen* tree) {
    if (!tree)
        return nullptr;
    if (tree->id == id)
        return tree;
    for (const std::unique_ptr<CSubScreen>& link : tree->subScreens) {
        if (CGameScreen* found = FindScreen(id, link->GetScreen()))
            return found;
    }
    return nullptr;
}

// A kind of -1 accepts any kind. An item with the right id but another kind does not end the
// search; its sub-items are still looked through.
CScreenItem* GameScene::FindItemInTree(CScreenItem* item, std::u16string_view id, int kind) {
    if (!item)
        return nullptr;
    if (item->id == id && (kind == -1 || item->kind == kind))
        return item;
    for (const std::unique_ptr<CScreenItem>& sub : item->subItems) {
        if (CScreenItem* found = FindItemInTree(sub.get(), id, kind))
            return found;
    }
    return nullptr;
}

// Finishes the screen's own items, sub-items included, before going to the screens below, so a
// nearer item hides a deeper one with the same id and kind.
CScreenItem* GameScene::FindItemOnScreen(CGameScreen* screen, std::u16string_view id, int kind) {
    if (!screen)
        return nullptr;
    for (const std::unique_ptr<CScreenItem>& item : screen->items) {
        if (CScreenItem* found = FindItemInTree(item.get(), id, kind))
            return found;
    }
    for (const std::unique_ptr<CSubScreen>& link : screen->subScreens) {
        if (CScreenItem* found = FindItemOnScreen(link->GetScreen(), id, kind))
            return found;
    }
    return nullptr;
}

// Recipe results are searched before the screens, so when an id occurs in both, the recipe's item
// is returned unless skipOutputs is set.
CScreenItem* GameScene::FindItem(std::u16string_view id, int kind, bool skipOutputs) {
    if (!skipOutputs) {
        for (BuiltUpItemRecipe& recipe : m_level.recipes) {
            for (const std::unique_ptr<CScreenItem>& output : recipe.result) {
                if (CScreenItem* found = FindItemInTree(output.get(), id, kind))
                    return found;
            }
        }
    }
    for (const std::unique_ptr<CGameScreen>& screen : m_level.screens) {
        if (CScreenItem* found = FindItemOnScreen(screen.get(), id, kind))
            return found;
    }
    return nullptr;
}

CScreenItem* GameScene::FindItemById(const char16_t* id, int kind, bool skipOutputs) {
    return id ? FindItem(id, kind, skipOutputs) : nullptr;
}

// An item still flying already counts as picked up. Recipe results are included in the search, and
// a null or unknown id gives false.
bool GameScene::IsItemPickedUp(const char16_t* id) {
    const CScreenItem* item = FindItemById(id, -1, false);
    return item && (item->state == CScreenItem::kStateTaken || item->state == CScreenItem::kStateFlying ||
                    item->state == CScreenItem::kStateCollected);
}

// A null screen means the whole tree from the root, not an empty search.
CContactObject* GameScene::FindContactObject(std::u16string_view id, CGameScreen* screen) {
    if (!screen)
        screen = m_rootScreen;
    if (!screen)
        return nullptr;
    for (const std::unique_ptr<CContactObject>& contact : screen->contactObjects) {
        if (contact->id == id)
            return contact.get();
    }
    for (const std::unique_ptr<CSubScreen>& link : screen->subScreens) {
        // This check is needed for more than safety of the pointer: passing null down would start
        // again at the root and the recursion would never end.
        if (CGameScreen* below = link->GetScreen()) {
            if (CContactObject* found = FindContactObject(id, below))
                return found;
        }
    }
    return nullptr;
}

CContactObject* GameScene::FindContactObjectById(std::u16string id, CGameScreen* screen) {
    return FindContactObject(id, screen);
}

// -1 means either that no such contact object exists or that it has no animation object; callers
// cannot tell the two apart.
int GameScene::GetContactObjectAniId(std::u16string id, CGameScreen* screen) {
    const CContactObject* contact = FindContactObject(id, screen);
    return contact ? contact->object : -1;
}

// Searches like FindContactObject, null screen included. The animations are held by value, so the
// returned address points into the screen's own container and may not survive a change to it.
CGameAnimationObject* GameScene::FindAnimationObject(std::u16string_view id, CGameScreen* screen) {
    if (!screen)
        screen = m_rootScreen;
    if (!screen)
        return nullptr;
    for (CGameAnimationObject& animation : screen->animations) {
        if (animation.id == id)
            return &animation;
    }
    for (const std::unique_ptr<CSubScreen>& link : screen->subScreens) {
        // As in FindContactObject, a null screen must not be passed on, since it would be taken as
        // the root.
        if (CGameScreen* below = link->GetScreen()) {
            if (CGameAnimationObject* found = FindAnimationObject(id, below))
                return found;
        }
    }
    return nullptr;
}
