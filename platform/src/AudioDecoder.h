#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Decoding with libsndfile into the mixer's format: float, stereo, the output rate.
namespace platform::audio::detail {

// A whole file held in memory, decoded and resampled; empty (and false) when the bytes are
// not a file libsndfile can read, hold no frames or have a sample rate outside
// kMinSampleRate..kMaxSampleRate. problem (when given) says why; on success it holds a warning
// about a damaged file that still plays (a WAV cut short), or is empty.
bool DecodeWhole(const void* data, std::size_t size, std::vector<float>& stereoOut, std::string* problem = nullptr);

// Linear-interpolating rate conversion of interleaved stereo.
std::vector<float> ResampleStereo(const std::vector<float>& in, int fromRate, int toRate);

// A file on disk decoded step by step. Render adds into the mix, converting channels and
// rate as it goes; with loop the file is read again from the start with no gap.
class StreamDecoder {
public:
    ~StreamDecoder();
    // Refused like DecodeWhole refuses; problem as there.
    static std::unique_ptr<StreamDecoder> Open(const std::filesystem::path& file, std::string* problem = nullptr);

    // Adds up to frames output frames scaled by volume; returns the number produced, fewer
    // than asked only when a file without loop ran out. With out null the frames go by unheard:
    // the position moves on (and the end comes) as it would, and nothing is decoded.
    int Render(float* out, int frames, float volume, bool loop);
    void Rewind();

private:
    StreamDecoder() = default;
    // Refills the stereo source buffer; false at the end of the file (without loop). A silent
    // refill only counts the frames a read would give.
    bool Refill(bool loop, bool silent);
    bool NextFrame(float& left, float& right, bool loop, bool silent);
    // After frames that went by unheard: the file is read on from where they left it.
    void Resync();
    bool ReadFrameAt(std::int64_t frame, float* stereo);

    void* m_file = nullptr; // SNDFILE*
    int m_rate = 0;
    int m_channels = 0;
    std::vector<float> m_raw;    // one read of the file's own channels
    std::vector<float> m_buffer; // the same frames as stereo
    int m_bufferPos = 0;
    int m_bufferLen = 0;
    std::int64_t m_fileFrames = 0; // the file's length as its header gives it
    std::int64_t m_filePos = 0;    // where the next read starts
    bool m_unread = false;         // the buffer was counted, not read
    // Rate conversion state: the source frames around the output position.
    bool m_primed = false;
    double m_frac = 0.0;
    double m_step = 1.0;
    float m_a[2] = {0, 0};
    float m_b[2] = {0, 0};
};

} // namespace platform::audio::detail
