// Bitmap fonts in their .fnt form.
#include "tests/fuzz/FontInput.h"
#include "tests/fuzz/FuzzTarget.h"

VORREL_FUZZ_TARGET(font_line) {
    fuzz::RunFontInput(data, size, u"fuzz.fnt");
    return 0;
}
