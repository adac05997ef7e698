#include "platform/Video.h"

#include "platform/Files.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>

namespace platform::video {
namespace {

void QuietLibraryLog() {
    // Our own one-line warnings report failures; the library's per-packet chatter is noise.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

bool ValidRate(AVRational r) {
    return r.num > 0 && r.den > 0;
}

// a * b / c for positive b and c, rounded up or down, in a wider type and saturating at the
// largest int64: headers can hold any frame count and frame rate. Negative a gives 0.
std::int64_t ScaleSaturating(std::int64_t a, std::int64_t b, std::int64_t c, bool roundUp) {
    __extension__ using Wide = __int128;
    if (a <= 0)
        return 0;
    const Wide product = static_cast<Wide>(a) * b;
    const Wide result = roundUp ? (product + c - 1) / c : product / c;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    return result > kMax ? kMax : static_cast<std::int64_t>(result);
}

} // namespace

struct VideoClip::Impl {
    std::filesystem::path file;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* pending = nullptr;   // decoded, not yet due
    AVFrame* candidate = nullptr; // latest decoded frame that is due
    int streamIndex = -1;
    int width = 0;
    int height = 0;
    AVRational rate{0, 1};
    AVRational timeBase{0, 1};
    std::int64_t startPts = 0;
    std::int64_t frameCount = 0;

    // Decoding position of the current play.
    bool hasPending = false;
    std::int64_t pendingIndex = -1;
    std::int64_t decodedCount = 0;
    bool draining = false;
    bool finished = false;
    bool started = false;
    std::int64_t lastWanted = -1;
    bool warnedUndecodable = false;
    bool warnedCutShort = false;

    // The converted current frame, with the line size the converter chose.
    std::uint8_t* image[4] = {};
    int imageLinesize[4] = {};
    int imageWidth = 0;
    int imageHeight = 0;
    std::int64_t currentIndex = -1;

    ~Impl() { Release(); }

    void Release() {
        if (image[0])
            av_freep(&image[0]);
        sws_freeContext(scaler);
        scaler = nullptr;
        av_frame_free(&pending);
        av_frame_free(&candidate);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        streamIndex = -1;
        width = height = 0;
        frameCount = 0;
        imageWidth = imageHeight = 0;
        currentIndex = -1;
        ResetPosition();
    }

    void ResetPosition() {
        hasPending = false;
        pendingIndex = -1;
        decodedCount = 0;
        draining = false;
        finished = false;
        started = false;
        lastWanted = -1;
        if (pending)
            av_frame_unref(pending);
        if (candidate)
            av_frame_unref(candidate);
    }

    bool OpenFile(const std::filesystem::path& path) {
        Release();
        QuietLibraryLog();
        file = path;
        warnedUndecodable = false;
        warnedCutShort = false;
        const std::string name = path.string();
        if (avformat_open_input(&format, name.c_str(), nullptr, nullptr) < 0) {
            std::fprintf(stderr, "warning: video clip %s cannot be opened\n", name.c_str());
            return false;
        }
        if (avformat_find_stream_info(format, nullptr) < 0) {
            std::fprintf(stderr, "warning: video clip %s: unreadable stream information\n", name.c_str());
            Release();
            return false;
        }
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
                streamIndex = static_cast<int>(i);
                break;
            }
        }
        if (streamIndex < 0) {
            std::fprintf(stderr, "warning: video clip %s has no video stream\n", name.c_str());
            Release();
            return false;
        }
        AVStream* stream = format->streams[streamIndex];
        const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
        codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
        if (!codec || avcodec_parameters_to_context(codec, stream->codecpar) < 0 ||
            avcodec_open2(codec, decoder, nullptr) < 0) {
            std::fprintf(stderr, "warning: video clip %s: no decoder for its video\n", name.c_str());
            Release();
            return false;
        }
        width = stream->codecpar->width;
        height = stream->codecpar->height;
        rate = ValidRate(stream->avg_frame_rate) ? stream->avg_frame_rate : stream->r_frame_rate;
        if (!ValidRate(rate) && ValidRate(stream->time_base))
            rate = av_inv_q(stream->time_base);
        if (width <= 0 || height <= 0 || !ValidRate(rate)) {
            std::fprintf(stderr, "warning: video clip %s: no frame size or frame rate\n", name.c_str());
            Release();
            return false;
        }
        timeBase = stream->time_base;
        startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        frameCount = stream->nb_frames;
        if (frameCount <= 0 && stream->duration != AV_NOPTS_VALUE && ValidRate(timeBase))
            frameCount = av_rescale_q(stream->duration, timeBase, av_inv_q(rate));
        if (frameCount <= 0 && format->duration != AV_NOPTS_VALUE)
            frameCount = av_rescale_q(format->duration, AVRational{1, AV_TIME_BASE}, av_inv_q(rate));
        if (frameCount < 0)
            frameCount = 0;
        packet = av_packet_alloc();
        pending = av_frame_alloc();
        candidate = av_frame_alloc();
        if (!packet || !pending || !candidate) {
            Release();
            return false;
        }
        return true;
    }

    std::int64_t IndexOf(const AVFrame* frame) const {
        const std::int64_t ts = frame->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE || !ValidRate(timeBase))
            return decodedCount;
        return av_rescale_q(ts - startPts, timeBase, av_inv_q(rate));
    }

    // The next decoded frame of the stream; false at its end or when the decoder gives up.
    bool DecodeNext(AVFrame* out) {
        while (!finished) {
            int result = avcodec_receive_frame(codec, out);
            if (result == 0)
                return true;
            if (result != AVERROR(EAGAIN) || draining) {
                finished = true;
                break;
            }
            // Feed the decoder the next packet of our stream; a damaged packet is skipped.
            for (;;) {
                if (av_read_frame(format, packet) < 0) {
                    avcodec_send_packet(codec, nullptr);
                    draining = true;
                    break;
                }
                const bool ours = packet->stream_index == streamIndex;
                const int sent = ours ? avcodec_send_packet(codec, packet) : -1;
                av_packet_unref(packet);
                if (ours && sent >= 0)
                    break;
            }
        }
        return false;
    }

    bool Convert(const AVFrame* frame) {
        const int w = frame->width;
        const int h = frame->height;
        if (w <= 0 || h <= 0)
            return false;
        if (w != imageWidth || h != imageHeight || !image[0]) {
            if (image[0])
                av_freep(&image[0]);
            imageWidth = imageHeight = 0;
            if (av_image_alloc(image, imageLinesize, w, h, AV_PIX_FMT_RGB32, 32) < 0)
                return false;
            imageWidth = w;
            imageHeight = h;
        }
        scaler = sws_getCachedContext(scaler, w, h, static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_RGB32,
                                      SWS_POINT, nullptr, nullptr, nullptr);
        if (!scaler)
            return false;
        sws_scale(scaler, frame->data, frame->linesize, 0, h, image, imageLinesize);
        return true;
    }

    bool Rewind() {
        if (!format)
            return false;
        if (started) {
            const bool seeked = av_seek_frame(format, streamIndex, startPts, AVSEEK_FLAG_BACKWARD) >= 0;
            if (!seeked) {
                // A container that cannot seek is read again from the start.
                const std::filesystem::path again = file;
                return OpenFile(again);
            }
            avcodec_flush_buffers(codec);
        }
        ResetPosition();
        currentIndex = -1;
        return true;
    }

    bool FrameAt(std::int64_t wanted) {
        if (!format)
            return false;
        if (frameCount > 0 && wanted >= frameCount)
            return false;
        if (wanted == lastWanted)
            return true;
        if (wanted < lastWanted && !Rewind())
            return false;
        started = true;
        bool fresh = false;
        for (;;) {
            if (!hasPending) {
                if (!DecodeNext(pending))
                    break;
                pendingIndex = IndexOf(pending);
                ++decodedCount;
                hasPending = true;
            }
            if (pendingIndex > wanted && currentIndex >= 0)
                break;
            // Due (or the very first frame of a clip whose timestamps start late): it becomes the
            // candidate; frames it replaces are skipped without conversion.
            av_frame_unref(candidate);
            av_frame_move_ref(candidate, pending);
            hasPending = false;
            currentIndex = pendingIndex;
            fresh = true;
            if (pendingIndex >= wanted)
                break;
        }
        if (fresh && !Convert(candidate))
            currentIndex = -1;
        if (currentIndex < 0) {
            if (finished && !warnedUndecodable) {
                std::fprintf(stderr, "warning: video clip %s: no frame can be decoded\n", file.string().c_str());
                warnedUndecodable = true;
            }
            return false;
        }
        // The end of the decodable frames ends the clip, whatever length the header gave: a clip
        // cut short would otherwise hold its last (often damaged) frame until then.
        if (!hasPending && finished && wanted > currentIndex) {
            if (currentIndex + 1 < frameCount && !warnedCutShort) {
                std::fprintf(stderr, "warning: video clip %s is cut short: its frames end at %lld of %lld\n",
                             file.string().c_str(), static_cast<long long>(currentIndex + 1),
                             static_cast<long long>(frameCount));
                warnedCutShort = true;
            }
            return false;
        }
        lastWanted = wanted;
        return true;
    }
};

VideoClip::VideoClip() : m_impl(std::make_unique<Impl>()) {}
VideoClip::~VideoClip() = default;

bool VideoClip::Open(std::string_view contentPath) {
    Close();
    const auto found = files::FindLooseFile(contentPath);
    if (!found) {
        std::fprintf(stderr, "warning: video clip %.*s not found\n", static_cast<int>(contentPath.size()),
                     contentPath.data());
        return false;
    }
    return m_impl->OpenFile(*found);
}

bool VideoClip::OpenFile(const std::filesystem::path& file) {
    return m_impl->OpenFile(file);
}
void VideoClip::Close() {
    m_impl->Release();
}
bool VideoClip::IsOpen() const {
    return m_impl->format != nullptr;
}
int VideoClip::Width() const {
    return m_impl->width;
}
int VideoClip::Height() const {
    return m_impl->height;
}
int VideoClip::FrameRateNumerator() const {
    return m_impl->rate.num;
}
int VideoClip::FrameRateDenominator() const {
    return m_impl->rate.den;
}
double VideoClip::FrameRate() const {
    return ValidRate(m_impl->rate) ? av_q2d(m_impl->rate) : 0.0;
}
std::int64_t VideoClip::FrameCount() const {
    return m_impl->frameCount;
}

std::int64_t VideoClip::EndTimeMs() const {
    const AVRational r = m_impl->rate;
    if (!ValidRate(r))
        return 0;
    // The first time whose frame index reaches the frame count.
    return ScaleSaturating(m_impl->frameCount, static_cast<std::int64_t>(r.den) * 1000, r.num, true);
}

std::int64_t VideoClip::FrameIndexForTime(std::int64_t timeMs) const {
    const AVRational r = m_impl->rate;
    if (!ValidRate(r) || timeMs <= 0)
        return 0;
    return ScaleSaturating(timeMs, r.num, static_cast<std::int64_t>(r.den) * 1000, false);
}

void VideoClip::Rewind() {
    m_impl->Rewind();
}
bool VideoClip::FrameAt(std::int64_t timeMs) {
    return m_impl->FrameAt(FrameIndexForTime(timeMs));
}
std::int64_t VideoClip::CurrentFrameIndex() const {
    return m_impl->currentIndex;
}

bool VideoClip::CopyCurrentFrame(void* destination, int destWidth, int destHeight, int destPitchBytes) const {
    const Impl& d = *m_impl;
    if (!destination || d.currentIndex < 0 || !d.image[0] || destPitchBytes < 0)
        return false;
    const int rows = std::min(d.imageHeight, destHeight);
    const int columns = std::min({d.imageWidth, destWidth, destPitchBytes / 4});
    auto* out = static_cast<std::uint8_t*>(destination);
    for (int y = 0; y < rows; ++y) {
        const auto* src = d.image[0] + static_cast<std::ptrdiff_t>(y) * d.imageLinesize[0];
        auto* dst = out + static_cast<std::ptrdiff_t>(y) * destPitchBytes;
        for (int x = 0; x < columns; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, src + x * 4, 4);
            pixel |= 0xFF000000u;
            std::memcpy(dst + x * 4, &pixel, 4);
        }
    }
    return true;
}

} // namespace platform::video
