// The bar's demo content: every name the script uses is there, and the key order lives in the
// level file's uses.
#include "engine/core/Game.h"
#include "tests/game/levels/level01/BarTestEnv.h"

namespace level01test {
namespace {

// Looks names up in the built level and the game's dialog system, where a miss gives -1 or a null
// pointer. The lookups use EXPECT, so one run reports every missing name instead of stopping at
// the first. The lists are kept by hand: a name newly used by the script is checked only once it
// is added here.
TEST_F(BarTest, TheLevelFileNamesEverythingTheScriptUses) {
    ASSERT_TRUE(Build(false));
    // The streamed front() is evaluated only when the expectation fails, which means the list has
    // an entry, so it is not called on an empty one.
    EXPECT_TRUE(m_warnings.empty()) << m_warnings.front();
    // The failure text narrows the first six characters, so a name here needs at least six. Names
    // that start alike read the same: button1_value and button5_value both print "button".
    for (const char16_t* event : {u"comics_end",
                                  u"key2_take",
                                  u"coctail_take",
                                  u"tube_key_take",
                                  u"kuh_doska_take",
                                  u"take_doska_and_goout_to_hall",
                                  u"key_from_norka",
                                  u"recept_complete",
                                  u"recept_first_autoenter",
                                  u"open_xolodilnik",
                                  u"orange_take",
                                  u"odezhda_take",
                                  u"cheat_last_phrase",
                                  u"first_enter_mechanism_event",
                                  u"cxema_take_part",
                                  u"take_all_items",
                                  u"stage_to_2",
                                  u"take_all_items_and_objects",
                                  u"coctail_is_complete",
                                  u"onoff_value",
                                  u"brendy_insert",
                                  u"jin_insert",
                                  u"grenadine_insert",
                                  u"lemon_dolka_insert",
                                  u"orange_dolka_insert",
                                  u"cxema1_take",
                                  u"cxema2_take",
                                  u"create_bad_coctail",
                                  u"effect_up_buttons",
                                  u"show_first_minigame_help",
                                  u"button1_value",
                                  u"button2_value",
                                  u"button3_value",
                                  u"button4_value",
                                  u"button5_value",
                                  u"apparat_buttons_combo",
                                  u"lemon_tails",
                                  u"orange_tails",
                                  u"jin_tails",
                                  u"brendy_tails",
                                  u"grenadine_tails",
                                  u"collect_cups_state",
                                  u"beer_cups_state",
                                  u"group_collect_mode"})
        EXPECT_NE(Bar().GetEventStore().FindEvent(event), -1) << std::string(event, event + 6);
    // These four are looked up in the game's dialog system, not in the level's own event store as
    // above.
    for (const char16_t* event :
         {u"dnevnik_open_recept", u"recept_1half_take", u"recept_2half_take", u"main_pers_change_clothes"})
        EXPECT_NE(m_host.Game().GetDialogSystem().FindEvent(event), -1) << std::string(event, event + 6);
    for (const char16_t* screen : {u"id_scr_hall", u"id_scr_apparat", u"id_scr_recept"})
        EXPECT_NE(Level001Scene::FindScreen(screen, Bar().GetRootScreen()), nullptr);
    for (const char16_t* contact :
         {u"id_co_xolodilnik", u"id_co_norka", u"id_co_recept", u"id_co_jacon", u"id_co_shkaf", u"id_co_onoff",
          u"id_co_brendy", u"id_co_jin", u"id_co_grenadine", u"id_co_lemon", u"id_co_orange", u"id_co_button1",
          u"id_co_button2", u"id_co_button3", u"id_co_button4", u"id_co_button5", u"id_co_result_coctail"})
        EXPECT_NE(Bar().FindContactObject(contact, Bar().GetRootScreen()), nullptr)
            << std::string(contact, contact + 8);
    // Eight units are copied for the message. The shortest name, id_key2, has seven characters, so
    // its eighth unit is the closing null; a name any shorter would be read past its end.
    for (const char16_t* item :
         {u"id_cxema1", u"id_cxema2", u"id_key2", u"id_nedo_coctail", u"id_tube_key", u"id_kuh_doska_and_knife",
          u"id_beer_cups", u"mod_it_id_beer_cups", u"mod_it_id_beer_cup1", u"mod_it_id_beer_cup10"})
        EXPECT_NE(Item(item), nullptr) << std::string(item, item + 8);
    // A lower bound of 24, so further find items in the level do not fail it.
    EXPECT_GE(Bar().CountFindItemsTotal(), 14 + 10);
    for (const char16_t* dialog :
         {u"id_first_say", u"dlg_first_to_mechanism", u"id_dlg_need_take_key2", u"dlg_not_all_take", u"dlg_bez_odezhda",
          u"id_dlg_pro_dosku", u"id_dlg_this_item_inside_to_apparat", u"id_dlg_minigame_help", u"dlg_bad_coctail_me"})
        EXPECT_NE(Bar().FindDialog(dialog), -1) << std::string(dialog, dialog + 8);
    // Cue names are matched in Cyrillic, which the narrowing used above could not print readably,
    // so a failure here does not say which cue was missing.
    for (const char16_t* cue : {u"открываем холодильник", u"переключатель в баре", u"работа бара", u"открываем бочонок",
                                u"бутылки на свои места", u"закрыта дверца холодильника", u"клавиша в механизме бара",
                                u"льется жидкость", u"выезжает готовый коктейль", u"клавиши бара активировались",
                                u"шаги героини", u"палкой с крюком достаем ключ"})
        EXPECT_NE(Bar().GetLevelCues().FindCue(cue), -1);
}

// Presses the buttons by command and reads the event they leave behind. Every row ends with key 1,
// so the rows differ only in what came before it: 3, 4, 5, 2 leads to 1, while leaving out the 2,
// or pressing nothing first, leads to 666.
TEST_F(BarTest, TheKeyOrderLivesInTheLevelFile) {
    const struct {
        const char* name;
        std::vector<int> keys;
        int result;
    } cases[] = {
        {"3, 4, 5, 2, 1", {3, 4, 5, 2, 1}, 1},
        {"3, 4, 5, 1", {3, 4, 5, 1}, 666},
        {"1 first", {1}, 666},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Done again for each row, so that the presses of one row do not count towards the next.
        BuildInHall();
        Bar().Enter(u"id_scr_apparat");
        Bar().SetMinigame(true);
        SetEvent(u"effect_up_buttons", 1);
        for (const int key : c.keys) {
            // Adding the key to the character '0' gives one digit, so key 3 becomes id_co_button3;
            // this works for keys 0 to 9 only.
            const std::u16string id = u"id_co_button" + std::u16string(1, static_cast<char16_t>(u'0' + key));
            Bar().SendContactObjectCommand(id, 6, 0, 0);
        }
        // Read with no update in between, so the result has to be set by the time the last command
        // returns.
        EXPECT_EQ(Event(u"coctail_is_complete"), c.result);
    }
}

} // namespace
} // namespace level01test
