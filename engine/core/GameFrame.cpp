#include "engine/audio/SoundMaster.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/Log.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/graphics/TextureManager.h"
#include "engine/scene/AbstractScene.h"
#include "platform/Clock.h"

#include <tinyxml.h>

namespace {

// How the game object builds each scene of the table.
enum class BuildAs {
    Current,        // made current directly (the loading screens and the logos)
    Target,         // built behind the loading screen
    TargetWithSave, // a game scene: told whether a save follows, then maybe given one
    MainMenu,       // a target that takes the profiles and the main-menu flag
    EndScreen,      // a target told whether a save follows, never given one
};

BuildAs BuildKind(int id) {
    switch (id) {
    case kSceneLoading:
    case kSceneLogos:
    case kSceneFirstLoading:
        return BuildAs::Current;
    case kSceneCheatLocation:
    case kSceneCheatComics:
    case kSceneCheatDiary:
    case kSceneLevel00Comics:
        return BuildAs::Target;
    case kSceneMainMenu:
        return BuildAs::MainMenu;
    case kSceneSurveyEnd:
        return BuildAs::EndScreen;
    default:
        return BuildAs::TargetWithSave;
    }
}

bool InSceneTable(int id) {
    return id >= kFirstSceneId && id <= kLastSceneId;
}

} // namespace

std::unique_ptr<EAbstractScene> EGame::CreateScene(int id, const LevelTitleEntry* levelTitle) {
    SceneBuildContext context;
    context.game = this;
    context.loadingData = &m_loadingData;
    context.levelTitle = levelTitle;
    std::unique_ptr<EAbstractScene> scene = SceneRegistry::Instance().Create(id, context);
    if (!scene)
        engine::LogWarning("scene %d is not available; nothing is shown for it", id);
    return scene;
}

bool EGame::CanBuildTarget(int loadingScreen, int target) const {
    const SceneRegistry& registry = SceneRegistry::Instance();
    if (!registry.Has(loadingScreen))
        return false;
    if (target == kSceneNone)
        return true;
    // Anything else would leave the game without a scene after the hand-over.
    if (loadingScreen == kSceneFirstLoading)
        return target == kSceneMainMenu && registry.Has(target);
    return InSceneTable(target) && BuildKind(target) != BuildAs::Current && registry.Has(target);
}

bool EGame::RequestScene(int loadingScreen, int target) {
    if (!CanBuildTarget(loadingScreen, target)) {
        engine::LogWarning("scene %d cannot be shown (through loading screen %d); the request is ignored", target,
                           loadingScreen);
        return false;
    }
    if (m_applyingSave) {
        m_hasHeldRequest = true;
        m_heldLoadingScreen = loadingScreen;
        m_heldTarget = target;
        return true;
    }
    m_requestedId = loadingScreen;
    m_targetId = target;
    return true;
}

void EGame::Update(std::uint32_t now) {
    ERenderWindow* window = GetRenderWindow();
    if (window && window->IsFullScreen())
        platform::clock::SleepMilliseconds(kFullScreenFrameWaitMs);

    ETextureManager& textures = GlobalTextureManager();
    if (m_current) {
        m_current->Update(now);
        if ((m_currentId == kSceneLoading || m_currentId == kSceneFirstLoading) && m_targetId != kSceneNone &&
            textures.IsLoadingDone()) {
            m_current.reset();
            m_current = std::move(m_next);
            m_currentId = m_targetId;
            m_requestedId = m_targetId;
            m_targetId = kSceneNone;
            if (m_current)
                m_current->OnBecameCurrent();
            if (m_hasHeldRequest) {
                m_hasHeldRequest = false;
                m_requestedId = m_heldLoadingScreen;
                m_targetId = m_heldTarget;
            }
        }
    }
    m_cursor.Update(now);
    if (m_currentId != m_requestedId)
        SwitchScene(now);
    GlobalSoundMaster().Update(now);
    m_loadProgress = textures.ProcessLoadQueue(now);
    if (m_sessionEndsBy)
        TryEndSession();
}

void EGame::SwitchScene(std::uint32_t now) {
    m_currentId = m_requestedId;
    m_current.reset();
    // A scene left behind by an earlier request must never be handed over instead, nor may a
    // request it held be carried out.
    m_next.reset();
    m_hasHeldRequest = false;
    SeedRandomOnce(now);

    ETextureManager& textures = GlobalTextureManager();
    switch (m_currentId) {
    case kSceneLogos:
        m_current = CreateScene(kSceneLogos);
        textures.SetDeferredLoading(false);
        if (m_current)
            m_current->Init();
        textures.SetDeferredLoading(true);
        Command(kCmdSetCursorKind, -1);
        break;
    case kSceneFirstLoading:
        m_current = CreateScene(kSceneFirstLoading);
        textures.SetDeferredLoading(false);
        if (m_current)
            m_current->Init();
        if (m_targetId != kSceneNone) {
            textures.SetDeferredLoading(true);
            if (m_targetId == kSceneMainMenu) {
                m_next = CreateScene(kSceneMainMenu);
                if (m_next) {
                    if (!m_next->Init()) {
                        OnTargetInitFailed(kSceneMainMenu);
                        break;
                    }
                    m_next->OnMessage(kMsgProfiles, kProfilesHandedOver);
                }
            }
        }
        break;
    case kSceneLoading:
        m_current = CreateScene(kSceneLoading, m_loadingData.FindLevelTitle(m_targetId));
        textures.SetDeferredLoading(false);
        if (m_current)
            m_current->Init();
        Command(kCmdSetCursorKind, -1);
        if (m_targetId != kSceneNone)
            BuildTarget();
        break;
    default:
        if (m_currentId != kSceneNone)
            engine::LogWarning("scene %d cannot be made current directly; nothing is shown", m_currentId);
        break;
    }
}

void EGame::BuildTarget() {
    const int target = m_targetId;
    const int clothes = target == kSceneLevel00Excavation ? 2 : (target <= kSceneLevel003 ? 0 : 1);
    m_dialogSystem.SetEventValue(u"main_pers_change_clothes", clothes);
    GlobalTextureManager().SetDeferredLoading(true);

    if (InSceneTable(target)) {
        switch (BuildKind(target)) {
        case BuildAs::Current:
            break;
        case BuildAs::Target:
            m_next = CreateScene(target);
            if (m_next && !m_next->Init()) {
                OnTargetInitFailed(target);
                return;
            }
            break;
        case BuildAs::MainMenu:
            m_next = CreateScene(target);
            if (m_next) {
                if (!m_next->Init()) {
                    OnTargetInitFailed(target);
                    return;
                }
                m_next->OnMessage(kMsgProfiles, kProfilesHandedOver);
                m_next->OnMessage(kMsgMainMenuFlag, m_mainMenuFlag ? 1 : 0);
                m_mainMenuFlag = false;
            }
            break;
        case BuildAs::TargetWithSave:
        case BuildAs::EndScreen:
            m_next = CreateScene(target);
            if (m_next) {
                m_next->OnMessage(kMsgApplySaveFollows, m_applySave ? 1 : 0);
                if (!m_next->Init()) {
                    OnTargetInitFailed(target);
                    return;
                }
            }
            break;
        }
    }

    if (auto* game = dynamic_cast<ISavedGameScene*>(m_next.get()); game && m_applySave) {
        // Taken out first: the level may set up the next save while it reads this one (the
        // temple's side save through command 19, an apply flag through command 20), and those
        // must survive. A save the scene cannot apply is dropped all the same.
        std::unique_ptr<TiXmlDocument> pending = std::move(m_pendingSave);
        const ProfileRecord* profile = pending ? nullptr : GetCurrentProfile();
        if (pending || profile) {
            m_applySave = false;
            m_applyingSave = true;
            game->LoadGame(pending ? pending.get() : profile->saveDocument.get());
            m_applyingSave = false;
        }
    }

    if (target == kSceneLevel10Temple && m_current &&
        m_dialogSystem.GetEventValue(u"return_to_temple_from_indeez2") == 2)
        m_current->OnMessage(kMsgShowLevelTitle, kTempleReturnTitleId);
}

void EGame::OnTargetInitFailed(int target) {
    // A scene that failed half way must never be handed over, and neither may the save that
    // was meant for it be applied to another one.
    m_next.reset();
    m_applySave = false;
    m_pendingSave.reset();
    if (target != kSceneMainMenu && SceneRegistry::Instance().Has(kSceneMainMenu)) {
        engine::LogWarning("scene %d cannot be initialised; going to the main menu instead", target);
        m_targetId = kSceneMainMenu;
        BuildTarget();
        return;
    }
    engine::LogWarning("scene %d cannot be initialised; the game cannot go on", target);
    m_targetId = kSceneNone;
    Quit(-1);
}

void EGame::Render() {
    ERenderWindow* window = GetRenderWindow();
    platform::gfx::Renderer* renderer = window ? window->GetRenderer() : nullptr;
    if (renderer == nullptr)
        return;
    // A window system may resize the window at any time (a full-screen switch it finishes late).
    window->SyncBackBuffer();
    renderer->Clear();
    const SpriteHolder holder = GetSprite();
    m_drawnId = m_current ? m_currentId : kSceneNone;
    if (m_current) {
        m_current->BeginFrameDrawing();
        m_current->Render(holder);
    }
    DrawLetterbox(holder);
    m_cursor.Draw(holder);
    renderer->Present();
}

void EGame::DrawLetterbox(const SpriteHolder& holder) {
    const ERenderWindow* window = GetRenderWindow();
    int offsetX = 0;
    int offsetY = 0;
    GetSceneOffset(offsetX, offsetY);
    if (!window || (offsetX == 0 && offsetY == 0))
        return;
    // Sprites may reach past the logical screen; the bars hide what lands on them. Sizes are
    // logical, so at a scale above 1 they cover more than the bars, never less.
    if (offsetX != 0) {
        m_blackPoint.SetScale(static_cast<float>(offsetX), static_cast<float>(window->GetBackBufferHeight()));
        m_blackPoint.SetPosition(static_cast<float>(-offsetX), static_cast<float>(-offsetY));
        m_blackPoint.Draw(holder);
        m_blackPoint.SetPosition(static_cast<float>(ERenderWindow::kLogicalWidth), static_cast<float>(-offsetY));
        m_blackPoint.Draw(holder);
    }
    if (offsetY != 0) {
        m_blackPoint.SetScale(static_cast<float>(window->GetBackBufferWidth()), static_cast<float>(offsetY));
        m_blackPoint.SetPosition(static_cast<float>(-offsetX), static_cast<float>(-offsetY));
        m_blackPoint.Draw(holder);
        m_blackPoint.SetPosition(static_cast<float>(-offsetX), static_cast<float>(ERenderWindow::kLogicalHeight));
        m_blackPoint.Draw(holder);
    }
}
