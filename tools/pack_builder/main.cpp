// pack_builder <folder> <pack file>: packs every file below the game folder, named by its
// path relative to that folder.
#include "tools/pack_builder/PackWriter.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <folder> <pack file>\n", argc > 0 ? argv[0] : "pack_builder");
        return 2;
    }
    PackWriter writer;
    if (!writer.AddFolderTree(argv[1], argv[2]) || !writer.Write(argv[2])) {
        return 1;
    }
    return 0;
}
