/*
 * Turns sound files into interleaved stereo floats at kOutputRate, either whole from memory or
 * step by step from disk. DecodeWhole lets libsndfile read the caller's bytes through the Mem
 * callbacks, gathers the frames in chunks and resamples them once at the end. StreamDecoder
 * converts as it plays: Render takes source frames from a buffer that Refill fills, and
 * interpolates when the rates differ. A silent Render moves the counters without reading, so the
 * next audible one starts with Resync, which brings the file back in step with them. Both ways
 * share RefusalOf for what cannot be played and WavShortfall for the warning about a cut file.
 */
#include "AudioDecoder.h"

#include "platform/Audio.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>

namespace platform::audio::detail {
namespace {

// Raw buffers hold this many frames times the file's channels and stereo buffers this many times
// two, so a read must never ask for more.
constexpr int kChunkFrames = 2048;
// The most frames a whole decode reserves up front from the length the file's header gives
// (about a minute and a half at 44.1 kHz, far beyond any effect): a longer sound grows past it,
// and a damaged header that claims more reserves no more than this.
constexpr sf_count_t kMaxReservedFrames = sf_count_t{1} << 22;

// Reads libsndfile's view of a byte buffer it does not own.
struct MemoryFile {
    const std::uint8_t* data;
    sf_count_t size;
    sf_count_t pos;
};

sf_count_t MemLength(void* user) {
    return static_cast<MemoryFile*>(user)->size;
}

sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* mem = static_cast<MemoryFile*>(user);
    sf_count_t target = offset;
    if (whence == SEEK_CUR)
        target = mem->pos + offset;
    else if (whence == SEEK_END)
        target = mem->size + offset;
    // The end itself is a valid target, where reads give nothing. With size 100, SEEK_END and -8
    // lands on 92, while a target of 101 fails and leaves pos as it was.
    if (target < 0 || target > mem->size)
        return -1;
    mem->pos = target;
    return mem->pos;
}

sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
    auto* mem = static_cast<MemoryFile*>(user);
    // A read across the end is shortened: with size 100 and pos 96, a request for 16 gives 4.
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, mem->size - mem->pos));
    if (n > 0)
        std::memcpy(ptr, mem->data + mem->pos, static_cast<std::size_t>(n));
    mem->pos += n;
    return n;
}

// SF_VIRTUAL_IO has a slot for writing, but the buffer is opened for reading, so this reports
// nothing written.
sf_count_t MemWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t MemTell(void* user) {
    return static_cast<MemoryFile*>(user)->pos;
}

// Appends frames of the file's own layout as stereo: mono is doubled, extra channels dropped.
void AppendStereo(const float* in, int frames, int channels, float* out) {
    for (int i = 0; i < frames; ++i) {
        // Widened before the multiplication, so the index is not computed in int.
        const float* f = in + static_cast<std::size_t>(i) * channels;
        out[2 * i] = f[0];
        out[2 * i + 1] = channels > 1 ? f[1] : f[0];
    }
}

void SetProblem(std::string* problem, std::string text) {
    if (problem)
        *problem = std::move(text);
}

// Why libsndfile's view of a file cannot be played, or empty when it can.
std::string RefusalOf(const SF_INFO& info) {
    // The checks come before a buffer is sized from the channel count. Streams also rely on the
    // frame count being above zero, since Refill counts with it and Resync divides by it.
    if (info.samplerate < kMinSampleRate || info.samplerate > kMaxSampleRate)
        return "sample rate " + std::to_string(info.samplerate) + " Hz is outside " + std::to_string(kMinSampleRate) +
               ".." + std::to_string(kMaxSampleRate) + " Hz";
    if (info.channels < 1)
        return "no channels";
    if (info.frames <= 0)
        return "holds no sound";
    return {};
}

// Reads size bytes at an offset of the file; false when they are not all there.
using ReadAt = std::function<bool(std::uint64_t offset, std::uint8_t* out, std::size_t size)>;

// A RIFF/WAVE file whose sound data is shorter than its header says: a warning, else empty.
// libsndfile plays what is there without a word.
std::string WavShortfall(const ReadAt& read, std::uint64_t fileSize) {
    std::uint8_t head[12];
    if (!read(0, head, sizeof head) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return {};
    // The chunks follow the 12-byte RIFF header, each with a 4-byte name and a 4-byte length
    // before its content.
    std::uint64_t at = 12;
    std::uint8_t chunk[8];
    // The bound also keeps the subtraction for held from going below zero. Each pass moves on by
    // at least 8 bytes, so the walk ends even on damaged lengths.
    while (at + 8 <= fileSize && read(at, chunk, sizeof chunk)) {
        // The length is little-endian and put together byte by byte, whatever the machine's own
        // order: 10 27 00 00 (hex) gives 10000.
        const std::uint64_t length = static_cast<std::uint64_t>(chunk[4]) | static_cast<std::uint64_t>(chunk[5]) << 8 |
                                     static_cast<std::uint64_t>(chunk[6]) << 16 |
                                     static_cast<std::uint64_t>(chunk[7]) << 24;
        if (std::memcmp(chunk, "data", 4) == 0) {
            // What the file has after this chunk's header. In a file of 1044 bytes with the data
            // chunk at 36, held is 1000, so a claimed length of 4000 gives the warning.
            const std::uint64_t held = fileSize - (at + 8);
            // All ones is what writers that stream leave when they do not know the length.
            if (length == 0xFFFFFFFFu || length <= held)
                return {};
            return "cut short: holds " + std::to_string(held) + " of the " + std::to_string(length) +
                   " bytes of sound its header claims";
        }
        // Chunks are padded to an even length: one of 5 bytes at 12 puts the next at 12 + 8 + 5 +
        // 1 = 26.
        at += 8 + length + (length & 1);
    }
    return {};
}

} // namespace

bool DecodeWhole(const void* data, std::size_t size, std::vector<float>& stereoOut, std::string* problem) {
    // Cleared first, so a refused file leaves the caller an empty vector rather than old sound.
    stereoOut.clear();
    SetProblem(problem, {});
    if (!data || size == 0) {
        SetProblem(problem, "no data");
        return false;
    }
    // libsndfile keeps the address of mem, so it must stay in place until sf_close.
    MemoryFile mem{static_cast<const std::uint8_t*>(data), static_cast<sf_count_t>(size), 0};
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &mem);
    if (!file) {
        // There is no handle to ask after a failed open; null asks for the error of the open
        // itself.
        SetProblem(problem, sf_strerror(nullptr));
        return false;
    }
    if (std::string refusal = RefusalOf(info); !refusal.empty()) {
        sf_close(file);
        SetProblem(problem, std::move(refusal));
        return false;
    }
    std::vector<float> raw(static_cast<std::size_t>(kChunkFrames) * info.channels);
    std::vector<float> stereo;
    // Grown chunk by chunk, the buffer was copied over and over as it doubled.
    stereo.reserve(static_cast<std::size_t>(std::min(info.frames, kMaxReservedFrames)) * 2);
    for (;;) {
        // The loop trusts what the reads give, not info.frames, so a header that claims too much
        // or too little does not set the length of the result.
        const sf_count_t n = sf_readf_float(file, raw.data(), kChunkFrames);
        if (n <= 0)
            break;
        const std::size_t at = stereo.size();
        stereo.resize(at + static_cast<std::size_t>(n) * 2);
        AppendStereo(raw.data(), static_cast<int>(n), info.channels, stereo.data() + at);
    }
    sf_close(file);
    // The header promised frames, but not one could be read.
    if (stereo.empty()) {
        SetProblem(problem, "holds no sound");
        return false;
    }
    stereoOut =
        info.samplerate == kOutputRate ? std::move(stereo) : ResampleStereo(stereo, info.samplerate, kOutputRate);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    SetProblem(problem, WavShortfall(
                            [&](std::uint64_t offset, std::uint8_t* out, std::size_t n) {
                                // Compared by subtraction, because offset + n could overflow.
                                if (offset > size || n > size - offset)
                                    return false;
                                std::memcpy(out, bytes + offset, n);
                                return true;
                            },
                            size));
    return !stereoOut.empty();
}

std::vector<float> ResampleStereo(const std::vector<float>& in, int fromRate, int toRate) {
    const std::size_t inFrames = in.size() / 2;
    if (inFrames == 0 || fromRate <= 0 || toRate <= 0)
        return {};
    // Rounded up, so the tail of the sound is kept: 3 frames from 48000 to 44100 Hz make 2.76,
    // hence 3.
    const auto outFrames =
        static_cast<std::size_t>(std::ceil(static_cast<double>(inFrames) * toRate / static_cast<double>(fromRate)));
    std::vector<float> out(outFrames * 2);
    // Source frames per output frame: 0.5 when going from 22050 to 44100 Hz.
    const double step = static_cast<double>(fromRate) / toRate;
    for (std::size_t k = 0; k < outFrames; ++k) {
        const double t = static_cast<double>(k) * step;
        const auto i = std::min(static_cast<std::size_t>(t), inFrames - 1);
        // Past the last source frame there is nothing to blend with, so that frame is held. With
        // 441 frames and a step of 0.5, output 881 sits at 440.5, and i and j are both 440.
        const std::size_t j = std::min(i + 1, inFrames - 1);
        const auto f = static_cast<float>(t - static_cast<double>(i));
        for (int c = 0; c < 2; ++c)
            out[2 * k + c] = in[2 * i + c] + (in[2 * j + c] - in[2 * i + c]) * f;
    }
    return out;
}

StreamDecoder::~StreamDecoder() {
    if (m_file)
        sf_close(static_cast<SNDFILE*>(m_file));
}

std::unique_ptr<StreamDecoder> StreamDecoder::Open(const std::filesystem::path& file, std::string* problem) {
    SetProblem(problem, {});
    SF_INFO info{};
    SNDFILE* handle = sf_open(file.c_str(), SFM_READ, &info);
    if (!handle) {
        SetProblem(problem, sf_strerror(nullptr));
        return nullptr;
    }
    std::string refusal = RefusalOf(info);
    // Looping, Rewind and Resync all seek, so a file that cannot is refused here rather than
    // failing in the middle of playback.
    if (refusal.empty() && !info.seekable)
        refusal = "cannot be read again from the start";
    if (!refusal.empty()) {
        sf_close(handle);
        SetProblem(problem, std::move(refusal));
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<StreamDecoder> decoder(new StreamDecoder());
    // From here the decoder owns the handle and its destructor closes it, also if an allocation
    // below throws.
    decoder->m_file = handle;
    decoder->m_rate = info.samplerate;
    decoder->m_channels = info.channels;
    // Source frames per output frame; a file at half the output rate gives 0.5.
    decoder->m_step = static_cast<double>(info.samplerate) / kOutputRate;
    decoder->m_fileFrames = info.frames;
    decoder->m_raw.resize(static_cast<std::size_t>(kChunkFrames) * info.channels);
    decoder->m_buffer.resize(static_cast<std::size_t>(kChunkFrames) * 2);

    // A second, separate view of the file for the header check, so the decoder's own read position
    // stays at the start. If it cannot be opened the stream still plays, just without the warning.
    std::ifstream in(file, std::ios::binary);
    std::error_code sizeError;
    const std::uint64_t fileSize = std::filesystem::file_size(file, sizeError);
    if (in && !sizeError) {
        SetProblem(problem, WavShortfall(
                                [&](std::uint64_t offset, std::uint8_t* out, std::size_t n) {
                                    // A short read leaves the stream's end and fail flags set, and
                                    // with them the next read would fail too.
                                    in.clear();
                                    in.seekg(static_cast<std::streamoff>(offset));
                                    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
                                    return in.gcount() == static_cast<std::streamsize>(n);
                                },
                                fileSize));
    }
    return decoder;
}

bool StreamDecoder::Refill(bool loop, bool silent) {
    sf_count_t n = 0;
    if (silent) {
        // Mirrors what reads would return: a file of 5000 frames counts as 2048, 2048 and 904,
        // then 0, or from the start again with loop.
        n = std::min<sf_count_t>(kChunkFrames, m_fileFrames - m_filePos);
        if (n <= 0 && loop) {
            m_filePos = 0;
            n = std::min<sf_count_t>(kChunkFrames, m_fileFrames);
        }
    } else {
        auto* file = static_cast<SNDFILE*>(m_file);
        n = sf_readf_float(file, m_raw.data(), kChunkFrames);
        // Goes back to the start once per call. If the read after that gives nothing either, the
        // refill fails instead of spinning.
        if (n <= 0 && loop && sf_seek(file, 0, SEEK_SET) == 0) {
            m_filePos = 0;
            n = sf_readf_float(file, m_raw.data(), kChunkFrames);
        }
    }
    m_bufferPos = 0;
    m_bufferLen = n > 0 ? static_cast<int>(n) : 0;
    // Now the file position just after the buffered frames, not the one being played; Resync works
    // back from it.
    m_filePos += m_bufferLen;
    m_unread = silent;
    if (m_bufferLen == 0)
        return false;
    if (!silent)
        AppendStereo(m_raw.data(), m_bufferLen, m_channels, m_buffer.data());
    return true;
}

// Hands out one source frame for the rate conversion in Render, refilling the buffer when it is
// used up.
bool StreamDecoder::NextFrame(float& left, float& right, bool loop, bool silent) {
    if (m_bufferPos == m_bufferLen && !Refill(loop, silent))
        return false;
    if (!silent) {
        left = m_buffer[2 * m_bufferPos];
        right = m_buffer[2 * m_bufferPos + 1];
    }
    ++m_bufferPos;
    return true;
}

// Overwrites m_raw and moves the file's read position, so the caller has to seek afterwards, as
// Resync does.
bool StreamDecoder::ReadFrameAt(std::int64_t frame, float* stereo) {
    auto* file = static_cast<SNDFILE*>(m_file);
    if (sf_seek(file, frame, SEEK_SET) != frame || sf_readf_float(file, m_raw.data(), 1) != 1)
        return false;
    AppendStereo(m_raw.data(), 1, m_channels, stereo);
    return true;
}

void StreamDecoder::Resync() {
    if (!m_unread)
        return;
    // Takes off the counted frames not yet passed: with m_filePos 4096, m_bufferLen 2048 and
    // m_bufferPos 500 the source stands at 2548.
    m_filePos -= m_bufferLen - m_bufferPos;
    // Rate conversion goes on between the last two frames passed over (a loop's end before its
    // start).
    if (m_primed && m_frac >= 0.0 && m_fileFrames > 0) {
        // The second remainder brings negative positions round to the end: in a file of 1000
        // frames with m_filePos 1, one back is 0 and two back is 999.
        const auto before = [&](int back) { return ((m_filePos - back) % m_fileFrames + m_fileFrames) % m_fileFrames; };
        ReadFrameAt(before(1), m_b);
        if (!ReadFrameAt(before(2), m_a))
            std::copy(m_b, m_b + 2, m_a);
    }
    // The frames read above moved the file, so this seek must come after them.
    sf_seek(static_cast<SNDFILE*>(m_file), m_filePos, SEEK_SET);
    // The buffer's contents were never read; emptying it makes the next refill read for real.
    m_bufferPos = m_bufferLen = 0;
    m_unread = false;
}

int StreamDecoder::Render(float* out, int frames, float volume, bool loop) {
    const bool silent = out == nullptr;
    if (!silent)
        Resync();
    int done = 0;
    // At equal rates nothing is interpolated and whole runs go straight from the buffer.
    if (m_rate == kOutputRate) {
        while (done < frames) {
            if (m_bufferPos == m_bufferLen && !Refill(loop, silent))
                break;
            // Limited by both the request and the buffer: from a fresh start, 3000 frames take a
            // run of 2048 and then one of 952.
            const int n = std::min(frames - done, m_bufferLen - m_bufferPos);
            if (!silent) {
                const float* src = m_buffer.data() + 2 * m_bufferPos;
                float* dst = out + 2 * done;
                for (int i = 0; i < 2 * n; ++i)
                    dst[i] += src[i] * volume;
            }
            m_bufferPos += n;
            done += n;
        }
        return done;
    }
    if (!m_primed) {
        if (!NextFrame(m_a[0], m_a[1], loop, silent))
            return 0;
        // A source of a single frame has no second one; doubling it holds the value steady.
        if (!NextFrame(m_b[0], m_b[1], loop, silent)) {
            m_b[0] = m_a[0];
            m_b[1] = m_a[1];
        }
        m_primed = true;
        m_frac = 0.0;
    }
    while (done < frames) {
        // The source ran out: m_b duplicates m_a and nothing more is left to interpolate.
        if (m_frac < 0.0)
            break;
        if (!silent) {
            const auto f = static_cast<float>(m_frac);
            out[2 * done] += (m_a[0] + (m_b[0] - m_a[0]) * f) * volume;
            out[2 * done + 1] += (m_a[1] + (m_b[1] - m_a[1]) * f) * volume;
        }
        ++done;
        // With m_step 0.5 the fractions go 0, 0.5, 0, and the source moves one frame for every two
        // put out. With m_step 2 the inner loop passes two source frames for each.
        m_frac += m_step;
        while (m_frac >= 1.0) {
            m_frac -= 1.0;
            m_a[0] = m_b[0];
            m_a[1] = m_b[1];
            if (!NextFrame(m_b[0], m_b[1], loop, silent)) {
                // Stepping leaves m_frac at zero or above, so a negative value can mark the end.
                // It stays across calls, and Render gives 0 frames at this rate until Rewind.
                m_frac = -1.0;
                break;
            }
        }
    }
    return done;
}

void StreamDecoder::Rewind() {
    sf_seek(static_cast<SNDFILE*>(m_file), 0, SEEK_SET);
    m_filePos = 0;
    // Without this the next audible Render would run Resync and work out a position from the old
    // counters.
    m_unread = false;
    m_bufferPos = m_bufferLen = 0;
    // The next Render loads the first two frames afresh, so nothing from before the rewind is
    // blended in.
    m_primed = false;
    m_frac = 0.0;
}

} // namespace platform::audio::detail
