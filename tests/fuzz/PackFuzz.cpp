// The resource pack: the whole input is a pack file. Every entry the index lists is looked up
// and read, and each folder of the index is enumerated.
#include "engine/data/DataPack.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

VORREL_FUZZ_TARGET(pack) {
    const auto path = fuzz::WriteFile("input.pak", fuzz::AsText(data, size));
    EDataPack pack;
    if (!pack.Open(path))
        return 0;
    std::vector<std::u16string> names;
    std::u16string name;
    for (bool more = pack.FindFirst(u"data", name); more; more = pack.FindNext(name))
        names.push_back(name);
    std::vector<std::uint8_t> bytes;
    std::int32_t offset = 0;
    std::int32_t entrySize = 0;
    for (const std::u16string& entry : names) {
        pack.FindEntry(entry, offset, entrySize);
        pack.ReadEntry(entry, bytes);
        const std::size_t folderEnd = entry.rfind(u'\\');
        if (folderEnd != std::u16string::npos && pack.FindFirst(entry.substr(0, folderEnd), name))
            while (pack.FindNext(name)) {
            }
    }
    std::string narrow = "data/missing.txt";
    pack.ReadEntryNarrow(narrow, bytes);
    return 0;
}
