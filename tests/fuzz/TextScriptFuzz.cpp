// The line-oriented text script reader that animation scripts, font descriptions and dialogue
// scripts share: every line's keyword is followed by the value readers in an order its first
// letter picks, so each reader meets every kind of text.
#include "engine/data/TextFileReader.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstddef>
#include <cstdint>
#include <string>

VORREL_FUZZ_TARGET(text_script) {
    fuzz::OpenPack({{u"data\\fuzz.txt", fuzz::AsText(data, size)}});
    ETextFileReader reader;
    if (reader.Open(u"data\\fuzz.txt", true)) {
        std::u16string keyword;
        std::u16string text;
        int lines = 0;
        while (!reader.IsEof() && ++lines < 100000) {
            if (!reader.ReadKeyword(keyword))
                continue;
            const unsigned pick = keyword.empty() ? 0u : static_cast<unsigned>(keyword[0]) % 5u;
            int i = 0;
            float f = 0.0f;
            unsigned int h = 0;
            for (unsigned step = 0; step < 8; ++step) {
                bool more = false;
                switch ((pick + step) % 5u) {
                case 0:
                    more = reader.ReadInt(i);
                    break;
                case 1:
                    more = reader.ReadFloat(f);
                    break;
                case 2:
                    more = reader.ReadHex(h);
                    break;
                case 3:
                    more = reader.ReadString(text, true);
                    break;
                default:
                    more = reader.ReadString(text, false);
                    break;
                }
                if (!more)
                    break;
            }
            FormatWide(keyword, u"pre %s post");
        }
        reader.Reset();
    }
    // The raw line reader on a second pass.
    if (reader.Open(u"data\\fuzz.txt", true)) {
        std::u16string line;
        for (int lines = 0; lines < 100000 && reader.NextLine(line); ++lines) {
        }
    }
    fuzz::ResetEngineState();
    return 0;
}
