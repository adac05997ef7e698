// Bitmap fonts in their .dsc form.
#include "tests/fuzz/FontInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::RunFontInput(data, size, u"fuzz.dsc");
    return 0;
}
