#pragma once

#include "engine/core/Game.h"
#include "engine/core/GameParts.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/TextTable.h"
#include "tests/engine/core/GameTestEnv.h"

#include <memory>
#include <optional>
#include <string>

namespace gametest {

// The diary's books as the game layer registers them: every call goes to the scene log as
// "init bookmarks", "reset history" and so on. A book initialised before the game object has
// its texts and loading data back logs " too early" after its line.
class FakeDiaryBooks : public IDiaryBooks {
public:
    FakeDiaryBooks(SceneLog& log, std::optional<Book> failing) : m_log(log), m_failing(failing) {}

    bool InitBook(Book book) override {
        const bool texts = ETextTable::Instance().GetText(u"id_level_2") == u"Town";
        const bool loadingData = GetGame() && GetGame()->GetLoadingScreenData().FindLevelTitle(2) != nullptr;
        m_log.lines.push_back("init " + Name(book) + (texts && loadingData ? "" : " too early"));
        return m_failing != book;
    }
    void ResetPages(Book book) override { m_log.lines.push_back("reset " + Name(book)); }

    static void Register(SceneLog& log, std::optional<Book> failing = std::nullopt) {
        GameParts::Instance().SetDiaryBooksFactory(
            [&log, failing] { return std::unique_ptr<IDiaryBooks>(std::make_unique<FakeDiaryBooks>(log, failing)); });
    }

private:
    static std::string Name(Book book) { return book == Book::Bookmarks ? "bookmarks" : "history"; }
    SceneLog& m_log;
    std::optional<Book> m_failing;
};

// A scene whose initialisation fails half way ("init fails <id>").
class FailingScene : public TestGameScene {
public:
    using TestGameScene::TestGameScene;
    bool Init() override {
        Log("init fails " + std::to_string(id));
        return false;
    }

    static void Register(int id, SceneLog& log) {
        SceneRegistry::Instance().Register(id, [id, &log](const SceneBuildContext& context) {
            return std::unique_ptr<EAbstractScene>(std::make_unique<FailingScene>(id, log, context));
        });
    }
};

} // namespace gametest
