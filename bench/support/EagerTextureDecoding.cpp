// Linked into every benchmark: the headless back end decodes textures at load, as the real back
// end does, so that load and build times count the decoding a player's machine does. (Tests keep
// decoding on first draw, which they may.)
#include "platform/HeadlessDrawing.h"

namespace {

const bool kEagerTextureDecoding = [] {
    platform::gfx::SetHeadlessLazyDecoding(false);
    return true;
}();

} // namespace
