#pragma once

#include <array>
#include <cstdint>
#include <memory>

// Which glyph and which animation each 16-bit code unit has. A font covers a few hundred codes
// of the 65,535, so entries live in pages of 256 codes made only for the pages a font uses: a
// font costs a small fixed table at construction instead of a full one, and every code still
// answers in two steps.
class FontCodeTable {
public:
    struct Entry {
        int glyph = -1;
        int animation = -1;
    };

    // The entry of a code, or null when its page was never written (no glyph then).
    const Entry* Find(std::uint32_t code) const {
        if (code >= kPageCount * kPageSize)
            return nullptr;
        const Page* page = m_pages[code / kPageSize].get();
        return page ? &(*page)[code % kPageSize] : nullptr;
    }

    // The entry of a code below 65,536, its page made on first use.
    Entry& At(std::uint32_t code) {
        std::unique_ptr<Page>& page = m_pages[code / kPageSize];
        if (!page)
            page = std::make_unique<Page>();
        return (*page)[code % kPageSize];
    }

    // Calls visit(code, entry) for every entry of a made page, in code order.
    template <typename Visit> void ForEachInCodeOrder(Visit visit) {
        for (std::uint32_t pageIndex = 0; pageIndex < kPageCount; ++pageIndex) {
            if (!m_pages[pageIndex])
                continue;
            Page& page = *m_pages[pageIndex];
            for (std::uint32_t slot = 0; slot < kPageSize; ++slot)
                visit(pageIndex * kPageSize + slot, page[slot]);
        }
    }

private:
    static constexpr std::uint32_t kPageSize = 256;
    static constexpr std::uint32_t kPageCount = 256;
    using Page = std::array<Entry, kPageSize>;

    std::array<std::unique_ptr<Page>, kPageCount> m_pages;
};
