/*
 * Builds a whole AVI file in memory, with frames stored either as uncompressed 24-bit rows or as
 * ready-made PNG data. The headers go first, then one chunk per frame, then an index made from the
 * offsets and sizes noted while the frames were written. A chunk's size is unknown when it starts,
 * so it is patched in when the chunk is closed. Both public builders share one routine, and
 * writing to disk is a separate last step.
 */
#include "tools/media/AviWriter.h"

#include <algorithm>
#include <fstream>
#include <string_view>

namespace media {
namespace {

// Little-endian byte buffer for nested chunks. An open chunk is remembered by position, not by
// pointer, because the buffer may move as it grows. Inner chunks must be closed before the ones
// around them, so that the outer sizes include them.
class Riff {
public:
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U16(std::uint16_t v) {
        m_bytes.push_back(static_cast<std::uint8_t>(v));
        m_bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    // Writes just the characters given, so callers pass exactly four, with blanks filling short
    // codes as in "AVI ".
    void FourCc(std::string_view code) { m_bytes.insert(m_bytes.end(), code.begin(), code.end()); }

    // Starts a chunk (or a LIST/RIFF with its form type); returns the place of its size.
    std::size_t Open(std::string_view id, std::string_view form = {}) {
        FourCc(id);
        const std::size_t sizeAt = m_bytes.size();
        U32(0);
        if (!form.empty())
            FourCc(form);
        return sizeAt;
    }
    // The stored size leaves out the chunk's id and the size field itself. An odd chunk gets a
    // zero byte that its own size does not count: 5 bytes of data store 5 and take up 6. The
    // enclosing chunk, closed later, does count it.
    void Close(std::size_t sizeAt) {
        const std::size_t size = m_bytes.size() - sizeAt - 4;
        for (int i = 0; i < 4; ++i)
            m_bytes[sizeAt + i] = static_cast<std::uint8_t>(size >> (8 * i));
        if (size % 2)
            m_bytes.push_back(0);
    }
    std::size_t Size() const { return m_bytes.size(); }
    std::vector<std::uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace

namespace {

// A non-empty pngFrames selects PNG storage and clip.frames is then ignored; size and rate come
// from clip either way.
std::vector<std::uint8_t> BuildClip(const AviClip& clip, const std::vector<std::vector<std::uint8_t>>& pngFrames) {
    const bool png = !pngFrames.empty();
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 and takes 16, a width of
    // 4 stays at 12.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(clip.width) * 3 + 3) & ~3u;
    std::uint32_t frameBytes = rowBytes * static_cast<std::uint32_t>(clip.height);
    if (png) {
        frameBytes = 0;
        // PNG frames differ in length, so the headers state the largest one.
        for (const auto& frame : pngFrames)
            frameBytes = std::max(frameBytes, static_cast<std::uint32_t>(frame.size()));
    }
    const std::string_view chunkId = png ? "00dc" : "00db";
    const auto frameCount = static_cast<std::uint32_t>(png ? pngFrames.size() : clip.frames.size());
    // A zero rate or scale becomes 1, which keeps the divisions below defined.
    const std::uint32_t rate = clip.rate == 0 ? 1 : clip.rate;
    const std::uint32_t scale = clip.scale == 0 ? 1 : clip.scale;

    Riff riff;
    const std::size_t riffAt = riff.Open("RIFF", "AVI ");
    const std::size_t hdrlAt = riff.Open("LIST", "hdrl");
    const std::size_t avihAt = riff.Open("avih");
    // The product is taken in 64 bits, since a scale of 4295 would already overflow 32. Rate 25
    // with scale 1 gives 40000.
    riff.U32(static_cast<std::uint32_t>(1000000ull * scale / rate)); // microseconds per frame
    riff.U32(frameBytes * rate / scale);
    riff.U32(0);
    riff.U32(0x10); // has an index
    riff.U32(frameCount);
    riff.U32(0);
    riff.U32(1); // streams
    riff.U32(frameBytes);
    riff.U32(static_cast<std::uint32_t>(clip.width));
    riff.U32(static_cast<std::uint32_t>(clip.height));
    for (int i = 0; i < 4; ++i)
        riff.U32(0);
    riff.Close(avihAt);

    const std::size_t strlAt = riff.Open("LIST", "strl");
    const std::size_t strhAt = riff.Open("strh");
    riff.FourCc("vids");
    riff.FourCc(png ? "MPNG" : "DIB ");
    riff.U32(0); // flags
    riff.U16(0); // priority
    riff.U16(0); // language
    riff.U32(0); // initial frames
    riff.U32(scale);
    riff.U32(rate);
    riff.U32(0); // start
    riff.U32(frameCount);
    riff.U32(frameBytes);
    riff.U32(0xFFFFFFFFu); // quality
    riff.U32(0);           // sample size
    // The four 16-bit values are the frame rectangle: left, top, right, bottom.
    riff.U16(0);
    riff.U16(0);
    riff.U16(static_cast<std::uint16_t>(clip.width));
    riff.U16(static_cast<std::uint16_t>(clip.height));
    riff.Close(strhAt);
    const std::size_t strfAt = riff.Open("strf");
    // Size of the bitmap header, this field included; planes and bits per pixel follow the
    // dimensions.
    riff.U32(40);
    riff.U32(static_cast<std::uint32_t>(clip.width));
    riff.U32(static_cast<std::uint32_t>(clip.height)); // positive: bottom-up
    riff.U16(1);
    riff.U16(24);
    if (png)
        riff.FourCc("MPNG");
    else
        riff.U32(0); // uncompressed
    riff.U32(frameBytes);
    for (int i = 0; i < 4; ++i)
        riff.U32(0);
    riff.Close(strfAt);
    riff.Close(strlAt);
    riff.Close(hdrlAt);

    const std::size_t moviAt = riff.Open("LIST", "movi");
    // moviAt is the place of the list's size, and the tag comes right after those four bytes. The
    // first frame therefore has offset 4.
    const std::size_t moviTypeAt = moviAt + 4; // offsets in the index count from the 'movi' tag
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint32_t> sizes;
    for (const auto& frame : pngFrames) {
        // Taken before the chunk is opened, so the offset points at its id.
        offsets.push_back(static_cast<std::uint32_t>(riff.Size() - moviTypeAt));
        sizes.push_back(static_cast<std::uint32_t>(frame.size()));
        const std::size_t chunkAt = riff.Open(chunkId);
        riff.Bytes().insert(riff.Bytes().end(), frame.begin(), frame.end());
        riff.Close(chunkAt);
    }
    static const std::vector<std::vector<std::uint32_t>> kNoFrames;
    // For a PNG clip the empty list skips this loop, as its frames are already written.
    for (const auto& frame : png ? kNoFrames : clip.frames) {
        offsets.push_back(static_cast<std::uint32_t>(riff.Size() - moviTypeAt));
        sizes.push_back(frameBytes);
        const std::size_t chunkAt = riff.Open(chunkId);
        // The last row goes first, to match the positive height in the header.
        for (int y = clip.height - 1; y >= 0; --y) {
            std::uint32_t written = 0;
            for (int x = 0; x < clip.width; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * clip.width + x;
                // Pixels missing from a short frame become black, so each chunk still has
                // frameBytes bytes.
                const std::uint32_t rgb = at < frame.size() ? frame[at] : 0;
                // The low byte goes first: 0x112233 is stored as 33 22 11, the blue, green, red
                // order of a 24-bit bitmap.
                riff.Bytes().push_back(static_cast<std::uint8_t>(rgb));
                riff.Bytes().push_back(static_cast<std::uint8_t>(rgb >> 8));
                riff.Bytes().push_back(static_cast<std::uint8_t>(rgb >> 16));
                written += 3;
            }
            for (; written < rowBytes; ++written)
                riff.Bytes().push_back(0);
        }
        riff.Close(chunkAt);
    }
    riff.Close(moviAt);

    // The index follows the closed frame list but stays inside the outer RIFF chunk, which is
    // closed last to cover everything.
    const std::size_t idxAt = riff.Open("idx1");
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        riff.FourCc(chunkId);
        riff.U32(0x10); // key frame
        riff.U32(offsets[i]);
        riff.U32(sizes[i]);
    }
    riff.Close(idxAt);
    riff.Close(riffAt);
    return std::move(riff.Bytes());
}

} // namespace

std::vector<std::uint8_t> BuildAvi(const AviClip& clip) {
    return BuildClip(clip, {});
}

// With an empty pngFrames this builds the uncompressed clip from clip.frames, just as BuildAvi
// does.
std::vector<std::uint8_t> BuildPngAvi(const AviClip& clip, const std::vector<std::vector<std::uint8_t>>& pngFrames) {
    return BuildClip(clip, pngFrames);
}

// If the file cannot be opened, the stream is already in a failed state, the write does nothing
// and the result is false.
bool WriteAvi(const std::filesystem::path& file, const AviClip& clip) {
    const std::vector<std::uint8_t> bytes = BuildAvi(clip);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<std::uint32_t> SolidFrame(int width, int height, std::uint32_t rgb) {
    // Widening the width first keeps the product from being computed in int.
    return std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, rgb);
}

} // namespace media
