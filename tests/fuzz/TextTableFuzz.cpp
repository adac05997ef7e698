// Text tables ("texts" files): the input is loaded twice, as the game loads a level's texts
// again on re-entry, and its ids are looked up.
#include "engine/data/TextTable.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstddef>
#include <cstdint>

VORREL_FUZZ_TARGET(text_table) {
    fuzz::OpenPack({{u"data\\scr_eng\\fuzz.xml", fuzz::AsText(data, size)}});
    ETextTable& table = ETextTable::Instance();
    table.Load(u"rus", u"fuzz.xml");
    table.Load(u"rus", u"fuzz.xml");
    table.GetText(u"id_load_title");
    table.GetParam(u"id_load_title");
    fuzz::ResetEngineState();
    return 0;
}
