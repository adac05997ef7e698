#include "tests/support/walk/HutReturnWalk.h"

namespace walk {

namespace {

bool UntilHutReturnQuiet(Walker& walker, const std::string& what) {
    walker.Pass();
    return walker.PassUntil([&] { return walker.Idle(); }, what);
}

} // namespace

bool HutReturnCupboard(Walker& walker) {
    return walker.Run("when scene 19\n") &&
           walker.PassUntil([&] { return walker.Value(u"take_all_items") == 1; }, "the intro asked for") &&
           UntilHutReturnQuiet(walker, "the intro over") && walker.TakeListedFinds({u"obj_spoon", u"obj_bell"}) &&
           walker.Run("wait 3000\n") && UntilHutReturnQuiet(walker, "the finds landed") && walker.Press(230, 360) &&
           walker.CheckValue(u"shkaf_open_state", 2) &&
           walker.PassUntil([&] { return walker.Value(u"shkaf_open_state") == 6; }, "the cupboard open") &&
           UntilHutReturnQuiet(walker, "the room given back");
}

} // namespace walk
