// A rule over every level file of the demo game: each item lies where a player can take it.
// Its take region lies inside the screen and over its picture, and no point where a click
// takes it lies on the panel as the panel stands on that screen (its band, corner and buttons;
// the back button too on a sub-screen). Each item that goes on the find list brings the
// picture the list draws, its animation 3, centred in the list's place; each key item that stays
// in the inventory, the picture the inventory draws, its animation 2, centred in its place (both
// rows draw from the place's top-left corner). The inventory also holds what two items make when
// combined (the tutorial's glass of water, made of the empty glass and the bottle): a thing of a
// new look, found on no screen, whose picture is held to the same place.
#include "engine/core/Game.h"
#include "engine/data/DataPack.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/data/XmlDocument.h"
#include "engine/scene/AbstractScene.h"
#include "game/interface/InterfacePanelScene.h"
#include "game/interface/PanelLayout.h"
#include "game/scene/GameScreen.h"
#include "game/scene/LevelDescription.h"
#include "game/scene/LevelTitle.h"
#include "tests/game/scene/LevelModelTestEnv.h"
#include "tests/support/DemoGame.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/Packs.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The panel as every level builds it: only its place queries are asked.
class LevelPanel : public InterfacePanelScene {};

// The level files of the built demo pack: their names below data\scr_eng\.
std::vector<std::string> DemoLevelFiles() {
    const std::u16string folder = u"data\\scr_eng\\levels\\";
    std::vector<std::string> names;
    const testsupport::PackEntries entries = testsupport::DemoPackEntries(
        {}, {}, [&](const std::u16string& name) { return name.starts_with(folder) && name.ends_with(u".xml"); });
    for (const auto& [name, bytes] : entries) {
        TiXmlDocument document;
        document.Parse(std::string(bytes.begin(), bytes.end()).c_str());
        const TiXmlElement* root = document.RootElement();
        if (root && root->ValueStr() == "level" && root->FirstChildElement("screens"))
            names.push_back("levels\\" + Utf8FromWide(name.substr(folder.size())));
    }
    return names;
}

bool NotOnTheFindList(const CScreenItem& item) {
    return item.subKind == CScreenItem::kSubKindNotOnPaper || item.subKind == CScreenItem::kSubKindNotOnPaperNorDiary;
}

// A taken key item lands in the inventory, unless it goes on to the diary at once.
bool StaysInTheInventory(const CScreenItem& item) {
    return item.kind == CScreenItem::kKindItem && item.subKind != CScreenItem::kSubKindToDiary &&
           item.subKind != CScreenItem::kSubKindNotOnPaperNorDiary;
}

constexpr int kInventoryAnimation = 2;
constexpr int kFindListAnimation = 3;

class DemoFindRules : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_platform.Started());
        m_game = std::make_unique<EGame>();
        ASSERT_TRUE(m_game->CreateRenderWindow(u"demo find rules", 1024, 768, false));
        ASSERT_TRUE(GlobalDataPack().Open(testsupport::BuiltDemoPack()));
        ASSERT_GT(ETextTable::Instance().Load(u"rus", u"common_texts.xml"), -1);
        m_panel.LoadParams(u"interface_init_params.xml", u"data/scr_eng/%s");
        ASSERT_TRUE(m_panel.Init());
    }
    void TearDown() override {
        m_panel.RemoveAllObjects(true);
        m_game.reset();
    }

    // Where a click takes the item: its take region over its picture. Points on the panel are
    // reported, at most one a row of pixels.
    void ExpectTakeableWhereDrawn(const std::string& where, const CScreenItem& item, bool subScreen) {
        const LevelRect& region = item.takeRegion;
        EXPECT_TRUE(region.left >= 0 && region.top >= 0 && region.left + region.width <= 1024 &&
                    region.top + region.height <= 768 && region.width > 0 && region.height > 0)
            << where << ": the take region (" << region.left << ", " << region.top << ", " << region.width << " x "
            << region.height << ") is not inside the screen";
        EAniObject* picture = m_items->GetAniObject(item.object);
        ASSERT_NE(picture, nullptr) << where << ": no picture";
        const platform::gfx::Rect drawn = picture->GetFrameRect();
        const int left = std::max(drawn.left, region.left);
        const int top = std::max(drawn.top, region.top);
        const int right = std::min(drawn.right, region.left + region.width);
        const int bottom = std::min(drawn.bottom, region.top + region.height);
        ASSERT_TRUE(left < right && top < bottom)
            << where << ": the take region does not cover the picture (" << drawn.left << ", " << drawn.top << ")-("
            << drawn.right << ", " << drawn.bottom << ")";
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (m_panel.IsPointOnPanel(x, y, subScreen)) {
                    ADD_FAILURE() << where << ": a click at (" << x << ", " << y << ") on it lands on the panel";
                    return;
                }
            }
        }
    }

    // A row's picture, drawn from its place's top-left corner.
    static void ExpectCentredIcon(const std::string& where, EAniObject& picture, int animation) {
        const std::string row = animation == kFindListAnimation ? "find-list" : "inventory";
        ASSERT_GT(picture.GetAnimationCount(), animation)
            << where << ": no " << row << " picture (animation " << animation << ")";
        picture.PlayAnimation(animation, -1);
        const PointF size = picture.GetFrameSize();
        const PointF offset = picture.GetAnimationOffset();
        picture.PlayAnimation(0, -1);
        const float cell = static_cast<float>(panel_layout::kCellSize);
        const float leftGap = offset.x;
        const float rightGap = cell - offset.x - size.x;
        const float topGap = offset.y;
        const float bottomGap = cell - offset.y - size.y;
        EXPECT_TRUE(leftGap >= 0.0f && rightGap >= 0.0f && topGap >= 0.0f && bottomGap >= 0.0f &&
                    std::abs(leftGap - rightGap) <= 1.0f && std::abs(topGap - bottomGap) <= 1.0f)
            << where << ": the " << row << " picture (" << size.x << " x " << size.y << " at " << offset.x << ", "
            << offset.y << ") is not centred in its " << cell << " x " << cell << " place";
    }

    // What combining items makes lands in the inventory, as a key item taken does.
    void CheckMadeItems(const std::string& level, const LevelModel& model) {
        for (const BuiltUpItemRecipe& recipe : model.recipes) {
            for (const std::unique_ptr<CScreenItem>& made : recipe.result) {
                const std::string where = level + ", made by combining, " + Utf8FromWide(made->id);
                ASSERT_TRUE(made->LoadResources(m_items.get())) << where;
                EAniObject* picture = m_items->GetAniObject(made->object);
                ASSERT_NE(picture, nullptr) << where << ": no picture";
                if (StaysInTheInventory(*made))
                    ExpectCentredIcon(where, *picture, kInventoryAnimation);
                ++m_made;
            }
        }
    }

    void CheckScreen(const std::string& level, CGameScreen& screen) {
        const bool subScreen = screen.parentScreen != nullptr;
        for (const std::unique_ptr<CScreenItem>& item : screen.items) {
            std::vector<const CScreenItem*> items{item.get()};
            for (const std::unique_ptr<CScreenItem>& sub : item->subItems)
                items.push_back(sub.get());
            for (const CScreenItem* one : items) {
                const std::string where = level + ", screen " + Utf8FromWide(screen.id) + ", " + Utf8FromWide(one->id);
                ExpectTakeableWhereDrawn(where, *one, subScreen);
                EAniObject* picture = m_items->GetAniObject(one->object);
                if (picture && !NotOnTheFindList(*one))
                    ExpectCentredIcon(where, *picture, kFindListAnimation);
                if (picture && StaysInTheInventory(*one))
                    ExpectCentredIcon(where, *picture, kInventoryAnimation);
                ++m_checked;
            }
        }
        for (const std::unique_ptr<CSubScreen>& link : screen.subScreens)
            if (CGameScreen* below = link->GetScreen())
                CheckScreen(level, *below);
    }

    testsupport::HeadlessPlatform m_platform;
    testsupport::ScopedGameFolder m_gameFolder{testsupport::BuiltDemoGame()};
    std::unique_ptr<EGame> m_game;
    LevelPanel m_panel;
    std::unique_ptr<leveltest::TestLevelOwner> m_items;
    int m_checked = 0;
    int m_made = 0;
};

TEST_F(DemoFindRules, EveryItemIsTakenWhereItIsDrawnClearOfThePanel) {
    const std::vector<std::string> levels = DemoLevelFiles();
    // The demo level, the prologue, the story's levels, the temple and the three returns.
    ASSERT_GE(levels.size(), 15u);
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        m_items = std::make_unique<leveltest::TestLevelOwner>();
        XmlDocument document;
        LevelModel model;
        CLevelTitle title;
        const TiXmlElement* root = LoadLevelFile(level, document);
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(ReadLevelModel(root, m_items.get(), model, &title));
        for (const std::unique_ptr<CGameScreen>& screen : model.screens) {
            ASSERT_TRUE(screen->LoadResources(m_items.get()));
            CheckScreen(level, *screen);
        }
        CheckMadeItems(level, model);
        m_items->RemoveAllObjects(true);
    }
    // Every level brings items to find.
    EXPECT_GE(m_checked, 200);
    // The glass of water, the demo level's knife and coin, the aspect level's lit map.
    EXPECT_GE(m_made, 4);
}

} // namespace
