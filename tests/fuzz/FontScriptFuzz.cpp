// Bitmap fonts in their .dsc form.
#include "tests/fuzz/FontInput.h"
#include "tests/fuzz/FuzzTarget.h"

VORREL_FUZZ_TARGET(font_script) {
    fuzz::RunFontInput(data, size, u"fuzz.dsc");
    return 0;
}
