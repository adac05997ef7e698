// The stages of the collect screens and their place in the save file.
#include "game/scene/ScreenStageTable.h"
#include "engine/data/Strings.h"
#include "tests/game/scene/LevelModelTestEnv.h"

#include <tinyxml.h>

namespace leveltest {
namespace {

using ScreenStageTableTest = LevelReadTest;

// Even a new table answers for unknown ids, with stage 0. Setting "other_screen" changes the
// answer for each screen without its own entry, which is why id_shelf goes from 0 to 1.
TEST_F(ScreenStageTableTest, ScreensWithoutAnEntryTakeTheOtherScreensStage) {
    ScreenStageTable table;
    EXPECT_EQ(table.GetStage(u"id_room"), 0);
    table.SetStage(u"id_room", 1);
    EXPECT_EQ(table.GetStage(u"id_room"), 1);
    EXPECT_EQ(table.GetStage(u"id_shelf"), 0);
    table.SetStage(u"other_screen", 1);
    EXPECT_EQ(table.GetStage(u"id_shelf"), 1);
}

TEST_F(ScreenStageTableTest, SavedInIdOrderAndLoadedOverWhatIsThere) {
    ScreenStageTable saved;
    // Set out of order, to show that saving sorts by id. The "other_screen" entry is written as
    // well, although it was never set here.
    saved.SetStage(u"zeta", 1);
    saved.SetStage(u"alpha", 0);
    saved.SetStage(WideFromUtf8("комната"), 1);
    TiXmlElement parent("game_scene_data");
    ASSERT_TRUE(saved.Save(&parent));
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    parent.Accept(&printer);
    EXPECT_EQ(std::string(printer.CStr()),
              "<game_scene_data><stages><stage screen=\"alpha\" state=\"0\" /><stage screen=\"other_screen\" "
              "state=\"0\" /><stage screen=\"zeta\" state=\"1\" /><stage screen=\"\xD0\xBA\xD0\xBE\xD0\xBC\xD0\xBD"
              "\xD0\xB0\xD1\x82\xD0\xB0\" state=\"1\" /></stages></game_scene_data>");

    ScreenStageTable loaded;
    // Loading merges into the table. This entry is not in the saved data and must survive, which
    // accounts for the one extra entry in the size check.
    loaded.SetStage(u"kept", 1);
    ASSERT_TRUE(loaded.Load(Parse(printer.CStr())));
    for (const auto& [screen, stage] : saved.GetStages())
        EXPECT_EQ(loaded.GetStage(screen), stage) << Utf8FromWide(screen);
    EXPECT_EQ(loaded.GetStages().size(), saved.GetStages().size() + 1);
    EXPECT_EQ(loaded.GetStage(u"kept"), 1);

    // Missing attributes read as the empty id and stage 0.
    ASSERT_TRUE(loaded.Load(Parse("<p><stages><stage state=\"1\"/><stage screen=\"zeta\"/></stages></p>")));
    EXPECT_EQ(loaded.GetStage(u""), 1);
    // The earlier load left zeta at 1, so the missing state overwrites it with 0.
    EXPECT_EQ(loaded.GetStage(u"zeta"), 0);
    // Without a "stages" child the load reports failure.
    EXPECT_FALSE(loaded.Load(Parse("<p/>")));
    EXPECT_FALSE(loaded.Load(nullptr));
    EXPECT_FALSE(saved.Save(nullptr));
}

} // namespace
} // namespace leveltest
