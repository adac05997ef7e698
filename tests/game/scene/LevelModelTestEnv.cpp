/*
 * Supplies what the level model tests stand on: XML text turned into elements, texts loaded from a
 * pack made on the spot, and a running demo game with a window. The fixture keeps parsed documents
 * and the pack as members, so elements handed to a test stay valid while it runs.
 */
#include "tests/game/scene/LevelModelTestEnv.h"

#include "engine/data/DataPack.h"
#include "engine/data/TextTable.h"
#include "tests/support/DemoGame.h"

namespace leveltest {

// A handle can be without an object, so this may be less than GetObjectCount().
int TestLevelOwner::LiveObjects() const {
    int count = 0;
    for (int handle = 0; handle < GetObjectCount(); ++handle) {
        if (GetObject(handle))
            ++count;
    }
    return count;
}

const TiXmlElement* LevelReadTest::Parse(std::string_view text, std::string_view name) {
    m_documents.push_back(std::make_unique<XmlDocument>());
    XmlDocument& document = *m_documents.back();
    // A parse error is recorded without stopping the test, so the root returned after it may be
    // null.
    EXPECT_TRUE(document.Parse(text, name)) << text;
    return document.Document().RootElement();
}

void LevelReadTest::LoadTexts(const std::vector<std::pair<std::string, std::string>>& texts) {
    std::string file = "<texts language=\"rus\">";
    // Ids and texts are inserted as they are, so they must not contain XML markup characters such
    // as & or <.
    for (const auto& [id, text] : texts)
        file += "<text id=\"" + id + "\"><value>" + text + "</value></text>";
    file += "</texts>";
    m_pack = std::make_unique<testsupport::ScopedPack>(
        std::vector<std::pair<std::u16string, std::string>>{{u"data\\scr_eng\\test_texts.xml", file}});
    ASSERT_GE(ETextTable::Instance().Load(u"rus", u"test_texts.xml"), 0);
}

void LevelObjectsTest::SetUp() {
    ASSERT_TRUE(m_platform.Started());
    m_game = std::make_unique<EGame>();
    ASSERT_TRUE(m_game->CreateRenderWindow(u"level model tests", 1024, 768, false));
    ASSERT_TRUE(GlobalDataPack().Open(testsupport::BuiltDemoPack()));
}

// The owner's objects are removed first, while the game object they were made under still exists.
void LevelObjectsTest::TearDown() {
    m_owner.RemoveAllObjects(true);
    m_documents.clear();
    // The game object releases the textures and its window while the platform is up.
    m_game.reset();
}

} // namespace leveltest
