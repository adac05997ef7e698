// The hut's return as the game scene asks it: the use hint's refusals in words.
#include "tests/game/levels/level13/HutReturnTestEnv.h"

#include "game/scene/ScreenItem.h"

#include <memory>
#include <string>

namespace level13test {
namespace {

using namespace level13;

// An item chosen for the use hint that the hut cannot use yet is refused in words, with no
// sparkles; once it can, the hint points the way instead.
TEST_F(HutReturnTest, TheUseHintRefusesInWordsWhatCannotBeUsedYet) {
    BuildInRoom();
    const struct {
        const char* what;
        const char16_t* item;
        int badFlashlight, podval;
        // The hut's answer; 0 leaves the answer to the scene's own hint.
        int answer;
        bool refused;
        int hintMode;
    } cases[] = {
        {"the broken flashlight", u"kit_00", 0, 0, 1, true, -1},
        {"the flashlight once it works", u"kit_00", 1, 0, 0, false, -1},
        {"the key before the cellar", u"kit_02", 1, 0, 1, true, -1},
        {"the key in the first cellar", u"kit_02", 1, 1, 1, true, -1},
        {"the key after the cellars", u"kit_02", 1, 2, 2, false, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CScreenItem item;
        item.id = c.item;
        item.kind = CScreenItem::kKindItem;
        SetEvents({{u"take_bad_fonarik", c.badFlashlight}, {u"podval_enter_state", c.podval}});
        Hut().hints.clear();
        Services().ClearRemarks();
        const int answer = Hut().OnInventoryItemChosen(&item, {0.0f, 0.0f});
        if (c.answer != 0) {
            EXPECT_EQ(answer, c.answer);
        }
        EXPECT_EQ(Services().Said(u"id_dlg_cannot_use_now"), c.refused);
        EXPECT_EQ(Services().Remarks().size(), c.refused ? 1u : 0u);
        if (c.hintMode == -1) {
            EXPECT_TRUE(Hut().hints.empty());
        } else {
            ASSERT_EQ(Hut().hints.size(), 1u);
            EXPECT_EQ(Hut().hints[0].mode, c.hintMode);
        }
    }
}

} // namespace
} // namespace level13test
