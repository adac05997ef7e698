// Loading screen data ("title_data": fonts, the load title, the level title cards).
#include "engine/core/LoadingScreenData.h"
#include "engine/data/TextTable.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstddef>
#include <cstdint>

VORREL_FUZZ_TARGET(loading_data) {
    // The text table is fixed and holds the single id "t", so a title in the input can refer to a
    // text that exists.
    fuzz::OpenPack(
        {{u"data\\scr_eng\\fuzz.xml", fuzz::AsText(data, size)},
         {u"data\\scr_eng\\texts.xml", "<texts language=\"rus\"><text id=\"t\"><value>Title</value></text></texts>"}});
    ETextTable::Instance().Load(u"rus", u"texts.xml");
    LoadingScreenData loading;
    // The callback answers each request with null, so no real object stands behind it.
    if (loading.Load(u"fuzz.xml", [](std::u16string_view) { return nullptr; }))
        loading.FindLevelTitle(2);
    fuzz::ResetEngineState();
    return 0;
}
