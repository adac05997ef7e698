#pragma once

#include "engine/core/Game.h"
#include "engine/data/GameDialogSystem.h"
#include "engine/data/XmlDocument.h"
#include "game/interface/DiaryBooks.h"
#include "game/interface/DnevnikScene.h"
#include "platform/Graphics.h"
#include "tests/support/DemoGameTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace diarytest {

// The diary alone, with its notifications recorded: "tasks <active>|<finished>", "close",
// "lock 1", "unread".
class TestDiary : public DnevnikScene {
public:
    void OnTasksChanged(const std::vector<std::u16string>* active,
                        const std::vector<std::u16string>* finished) override;
    void OnCloseButton() override { log.push_back("close"); }
    void SetSceneLocked(bool locked) override { log.push_back(locked ? "lock 1" : "lock 0"); }
    void OnUnreadPages() override { log.push_back("unread"); }
    bool IsDiaryHighlighted() override { return highlighted; }
    void RenderOverlay(const SpriteHolder&) override { ++overlays; }

    // The lines so far; clears them.
    std::vector<std::string> Take();

    std::vector<std::string> log;
    bool highlighted = false;
    int overlays = 0;
};

// The shared scene set-up with sound on the built demo game folder. The game object holds the
// diary's books (the interface module is registered); its game-wide store, the common texts and
// the aspect level's texts are loaded from the pack the test opens.
class DiaryTest : public testsupport::DemoGameTest<> {
protected:
    // Cues are checked by whether they play.
    DiaryTest() : DemoGameTest(u"diary tests", Sound::On) {}

    void SetUp() override;
    void TearDown() override;

    // The demo game's pack.
    void OpenDemoPack();
    // The demo pack with these entries added or replaced and those removed, as the global pack.
    void OpenDemoPackWith(const std::vector<std::pair<std::u16string, std::string>>& replaced,
                          const std::vector<std::u16string>& removed = {});
    // "dnevnik_data.xml" replaced by the text.
    void OpenDemoPackWithBook(std::string_view text);

    CDiaryBooks& Books();
    // Both books initialised as start-up does.
    void InitBooks();
    EGameDialogSystem& GlobalStore() { return m_game->GetDialogSystem(); }
    // The aspect level's events.
    EGameDialogSystem& LevelStore() { return m_levelStore; }
    // The aspect level's root element (its tasks).
    const TiXmlElement* LevelRoot();

    // A frame (as Frame draws it) over the diary's back picture, so that black text shows.
    platform::gfx::PixelBuffer FrameOnPaper(const std::function<void(const SpriteHolder&)>& draw);

    EGameDialogSystem m_levelStore;
    std::unique_ptr<EAniObject> m_paper;

private:
    void LoadContent();
};

using testsupport::WarningLines;

// The element printed as TinyXML writes it, for comparisons with expected XML.
std::string Print(const TiXmlNode& node);

} // namespace diarytest
