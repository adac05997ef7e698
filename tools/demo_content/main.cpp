// demo_content <demo sources> <game folder>: writes the demo game folder (the resource pack and
// the loose music, clips and cursor icons) from the sources in the repository's demo/ folder.
#include "tools/demo_content/ContentGenerator.h"

#include <SDL_image.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <demo sources> <game folder>\n", argc > 0 ? argv[0] : "demo_content");
        return 2;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    democontent::ContentGenerator generator(argv[1], argv[2]);
    const bool ok = generator.Run();
    IMG_Quit();
    return ok ? 0 : 1;
}
