// Bitmap fonts in their .xml form.
#include "tests/fuzz/FontInput.h"
#include "tests/fuzz/FuzzTarget.h"

VORREL_FUZZ_TARGET(font_xml) {
    fuzz::RunFontInput(data, size, u"fuzz.xml");
    return 0;
}
