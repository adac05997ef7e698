// The process-wide store of whole decodes: found only for the very bytes they came from, the
// newest kept within the limit, shared rather than copied.
#include "platform/src/DecodedSounds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::audio::detail::DecodedSounds;

DecodedSounds::Decode DecodeOf(std::size_t samples, const char* problem = "") {
    return {std::make_shared<const std::vector<float>>(samples, 0.5f), problem};
}

TEST(DecodedSounds, FindsOnlyTheSameBytesWithTheirWarning) {
    DecodedSounds kept(100);
    const std::vector<std::uint8_t> file{1, 2, 3, 4};
    const DecodedSounds::Decode decode = DecodeOf(10, "cut short");
    kept.Keep(file.data(), file.size(), decode);

    const DecodedSounds::Decode found = kept.Find(file.data(), file.size());
    EXPECT_EQ(found.pcm, decode.pcm); // shared, not copied
    EXPECT_EQ(found.problem, "cut short");
    // The bytes, not where they lie: a copy elsewhere finds it too.
    const std::vector<std::uint8_t> copy = file;
    EXPECT_EQ(kept.Find(copy.data(), copy.size()).pcm, decode.pcm);

    const std::vector<std::uint8_t> otherLast{1, 2, 3, 5};
    EXPECT_EQ(kept.Find(otherLast.data(), otherLast.size()).pcm, nullptr);
    EXPECT_EQ(kept.Find(file.data(), file.size() - 1).pcm, nullptr);
    EXPECT_EQ(kept.Find(nullptr, 0).pcm, nullptr);
}

TEST(DecodedSounds, KeepsTheMostRecentlyUsedWithinTheLimit) {
    DecodedSounds kept(30);
    const std::vector<std::uint8_t> a{1}, b{2}, c{3}, d{4}, huge{5};
    kept.Keep(a.data(), a.size(), DecodeOf(10));
    kept.Keep(b.data(), b.size(), DecodeOf(10));
    kept.Keep(c.data(), c.size(), DecodeOf(10)); // exactly at the limit: all three stay
    EXPECT_NE(kept.Find(a.data(), 1).pcm, nullptr); // a is now the newest
    kept.Keep(d.data(), d.size(), DecodeOf(10)); // b, the oldest, goes
    EXPECT_EQ(kept.Find(b.data(), 1).pcm, nullptr);
    EXPECT_NE(kept.Find(a.data(), 1).pcm, nullptr);
    EXPECT_NE(kept.Find(c.data(), 1).pcm, nullptr);
    EXPECT_NE(kept.Find(d.data(), 1).pcm, nullptr);

    // A decode over the limit on its own is not kept and drops nothing.
    kept.Keep(huge.data(), huge.size(), DecodeOf(31));
    EXPECT_EQ(kept.Find(huge.data(), 1).pcm, nullptr);
    EXPECT_NE(kept.Find(a.data(), 1).pcm, nullptr);
    EXPECT_NE(kept.Find(d.data(), 1).pcm, nullptr);
    // One exactly at the limit is kept, alone.
    kept.Keep(huge.data(), huge.size(), DecodeOf(30));
    EXPECT_NE(kept.Find(huge.data(), 1).pcm, nullptr);
    EXPECT_EQ(kept.Find(a.data(), 1).pcm, nullptr);
}

} // namespace
