// The scene operations the bar's script calls, each in one place. Most are the game scene's own;
// screen changes, minigame mode, the back button, group mode, hints, the save queue and the
// screens' extra regions the game scene does not offer yet: these hold the level's side of each
// (what it asked for) so that the script runs, and give way to the game scene's own once it has
// them.
#include "engine/data/Log.h"
#include "game/levels/level01/Level001Scene.h"

#include <tinyxml.h>

#include <cstdlib>
#include <string>

namespace {

void ClearRegionsBelow(CGameScreen* screen) {
    if (!screen)
        return;
    screen->hint.extraRegions.clear();
    for (const auto& sub : screen->subScreens)
        ClearRegionsBelow(sub->GetScreen());
}

} // namespace

bool Level001Scene::GoToScreen(std::u16string targetId, int fade) {
    if (!FindScreen(targetId, GetRootScreen()))
        return false;
    // Only when idle: a change on its way refuses another.
    if (m_screenChangePending)
        return false;
    m_pendingScreen = std::move(targetId);
    m_screenChangePending = true;
    if (fade < 0)
        RunPendingScreenChange();
    return true;
}

void Level001Scene::RunPendingScreenChange() {
    if (!m_screenChangePending)
        return;
    m_screenChangePending = false;
    CGameScreen* screen = FindScreen(m_pendingScreen, GetRootScreen());
    if (!screen)
        return;
    m_currentScreen = screen;
    const std::u16string id = screen->id;
    OnScreenEntered(&id);
    OnScreenShown(&id);
}

bool Level001Scene::SendContactObjectCommand(std::u16string id, int command, int a, int b) {
    return GameScene::SendContactObjectCommand(std::move(id), command, a, b);
}

bool Level001Scene::EnterMinigame(bool) {
    m_minigameMode = true;
    return true;
}

bool Level001Scene::SetMinigameMode(bool on, bool) {
    m_minigameMode = on;
    return true;
}

void Level001Scene::SetBackButtonActive(bool active) {
    m_backButtonActive = active;
}

void Level001Scene::SetCollectByClick(bool enabled) {
    m_collectByClick = enabled;
}

void Level001Scene::ResetFindList(const std::vector<std::u16string>* ids, bool reset) {
    std::vector<std::u16string> copy = ids ? *ids : std::vector<std::u16string>();
    GameScene::ResetFindList(ids ? &copy : nullptr, reset);
}

void Level001Scene::SetScreenFindFilter(const std::vector<std::u16string>* ids) {
    GameScene::SetScreenFindFilter(ids);
}

bool Level001Scene::StartGroupMode(const std::vector<std::u16string>& ids, int, const std::u16string&, bool) {
    if (ids.empty())
        return false;
    m_groupItemIds = ids;
    SetScreenFindFilter(&ids);
    BeginGroupMode();
    return true;
}

void Level001Scene::FinishGroupMode(bool final) {
    m_groupItemIds.clear();
    EndGroupMode(final);
}

bool Level001Scene::ShowHint(int, PointF) {
    return true;
}

bool Level001Scene::TakeItem(int x, int y, CScreenItem* item, bool fromOutside) {
    return GameScene::TakeItem(x, y, item, fromOutside);
}

void Level001Scene::HighlightDiaryButtons() {
    GameScene::HighlightDiaryButtons();
}

bool Level001Scene::RequestSave() {
    return SaveGame(nullptr, 0);
}

int Level001Scene::GetCollectedItemCount() {
    return GameScene::GetCollectedItemCount();
}

int Level001Scene::GetCollectedKeyItemCount() {
    return GameScene::GetCollectedKeyItemCount();
}

int Level001Scene::CountFindItemsTotal() {
    return GameScene::CountFindItemsTotal();
}

int Level001Scene::CountKeyItemsTotal() {
    return GameScene::CountKeyItemsTotal();
}

int Level001Scene::AddScreenRegion(const std::u16string& screenId, const LevelRect* rect) {
    if (!rect)
        return -1;
    CGameScreen* screen = screenId.empty() ? GetCurrentScreen() : FindScreen(screenId, GetRootScreen());
    if (!screen)
        return -1;
    screen->hint.extraRegions.push_back(*rect);
    return static_cast<int>(screen->hint.extraRegions.size()) - 1;
}

void Level001Scene::ClearScreenRegions(const std::u16string& screenId) {
    if (CGameScreen* screen = FindScreen(screenId, GetRootScreen())) {
        screen->hint.extraRegions.clear();
        return;
    }
    if (screenId == u"all")
        ClearRegionsBelow(GetRootScreen());
}

int Level001Scene::PushSaveInt(int value) {
    m_saveQueue.push_back(value);
    return static_cast<int>(m_saveQueue.size());
}

bool Level001Scene::PopSaveInt(int* out) {
    if (!out || m_saveQueue.empty())
        return false;
    *out = m_saveQueue.front();
    m_saveQueue.erase(m_saveQueue.begin());
    return true;
}

bool Level001Scene::PopSaveBool(bool* out) {
    int value = 0;
    PopSaveInt(&value);
    if (out)
        *out = value != 0;
    return true;
}

void Level001Scene::WriteSaveInts(TiXmlElement* element) {
    std::string text;
    for (const int value : m_saveQueue)
        text += std::to_string(value) + " ";
    m_saveQueue.clear();
    element->SetAttribute("group_int", text.c_str());
}

void Level001Scene::ReadSaveInts(const TiXmlElement* element) {
    m_saveQueue.clear();
    const char* text = element->Attribute("group_int");
    if (!text)
        return;
    // Pieces split at blanks; one that is not a number gives 0.
    const std::string all(text);
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find(' ', start);
        if (end == std::string::npos)
            end = all.size();
        if (end > start)
            m_saveQueue.push_back(level_family::ReadInt(std::string_view(all).substr(start, end - start)));
        start = end + 1;
    }
}
