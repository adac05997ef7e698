/*
 * Decodes a video clip's frames with FFmpeg and keeps the one due at a given time as a 32-bit RGB
 * image. Opening picks the first video stream, its frame rate and a frame count; FrameAt turns a
 * time into a frame index and decodes forward until that frame is reached. Decoded frames pass
 * from pending to candidate, and just the last candidate of a call is converted into the image
 * that CopyCurrentFrame reads. A request before the last one served rewinds and decodes from the
 * start again. The FFmpeg functions are called through a table of pointers filled at first use.
 */
#include "platform/Video.h"

#include "platform/Files.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>

namespace platform::video {
namespace {

// The decoder libraries are loaded when the first clip opens, not at start: they bring in over a
// hundred libraries of their own, which would cost every process that never plays a clip (each
// test process, each tool) a good part of its start-up and exit.
struct DecoderLibrary {
    // True only when every pointer below was found; none of them may be called otherwise.
    bool loaded = false;
    // decltype takes just the type from the header and does not evaluate the name, so the program
    // needs no link to the library.
    decltype(&::av_frame_alloc) frameAlloc = nullptr;
    decltype(&::av_frame_free) frameFree = nullptr;
    decltype(&::av_frame_unref) frameUnref = nullptr;
    decltype(&::av_frame_move_ref) frameMoveRef = nullptr;
    decltype(&::av_freep) freep = nullptr;
    decltype(&::av_image_alloc) imageAlloc = nullptr;
    decltype(&::av_log_set_level) logSetLevel = nullptr;
    decltype(&::av_rescale_q) rescaleQ = nullptr;
    decltype(&::av_packet_alloc) packetAlloc = nullptr;
    decltype(&::av_packet_free) packetFree = nullptr;
    decltype(&::av_packet_unref) packetUnref = nullptr;
    decltype(&::avcodec_find_decoder) findDecoder = nullptr;
    decltype(&::avcodec_alloc_context3) allocContext = nullptr;
    decltype(&::avcodec_parameters_to_context) parametersToContext = nullptr;
    decltype(&::avcodec_open2) openCodec = nullptr;
    decltype(&::avcodec_free_context) freeContext = nullptr;
    decltype(&::avcodec_flush_buffers) flushBuffers = nullptr;
    decltype(&::avcodec_send_packet) sendPacket = nullptr;
    decltype(&::avcodec_receive_frame) receiveFrame = nullptr;
    decltype(&::avformat_open_input) openInput = nullptr;
    decltype(&::avformat_find_stream_info) findStreamInfo = nullptr;
    decltype(&::avformat_close_input) closeInput = nullptr;
    decltype(&::av_read_frame) readFrame = nullptr;
    decltype(&::av_seek_frame) seekFrame = nullptr;
    decltype(&::sws_getCachedContext) scalerContext = nullptr;
    decltype(&::sws_scale) scale = nullptr;
    decltype(&::sws_freeContext) freeScaler = nullptr;
};

// The library of the major version the headers describe; it stays loaded for the process's life.
void* OpenLibrary(const char* soname) {
    // RTLD_NOW resolves the symbols here, so an unusable library shows up as a null handle and not
    // as a failure in the middle of a clip. RTLD_LOCAL keeps its symbols from serving libraries
    // loaded later.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        std::fprintf(stderr, "warning: video decoding unavailable: %s\n", dlerror());
    return handle;
}

// The function type is deduced from the field, so the compiler cannot tell whether the name given
// belongs to that field; the two must be kept in step by hand.
template <typename Function> bool Bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function)
        std::fprintf(stderr, "warning: video decoding unavailable: the decoder libraries lack %s\n", name);
    return function != nullptr;
}

DecoderLibrary LoadDecoderLibrary() {
    DecoderLibrary lib;
    // Each library is tried only if the one before it opened, so a failure prints one warning and
    // the last handle alone tells whether all four are there.
    void* util = OpenLibrary("libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR));
    void* codec = util ? OpenLibrary("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR)) : nullptr;
    void* format = codec ? OpenLibrary("libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR)) : nullptr;
    void* scaler = format ? OpenLibrary("libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR)) : nullptr;
    if (!scaler)
        return lib;
    // The chain stops at the first missing function, leaving loaded false and the later pointers
    // null. A function added to the struct needs a Bind here as well.
    lib.loaded =
        Bind(util, "av_frame_alloc", lib.frameAlloc) && Bind(util, "av_frame_free", lib.frameFree) &&
        Bind(util, "av_frame_unref", lib.frameUnref) && Bind(util, "av_frame_move_ref", lib.frameMoveRef) &&
        Bind(util, "av_freep", lib.freep) && Bind(util, "av_image_alloc", lib.imageAlloc) &&
        Bind(util, "av_log_set_level", lib.logSetLevel) && Bind(util, "av_rescale_q", lib.rescaleQ) &&
        Bind(codec, "av_packet_alloc", lib.packetAlloc) && Bind(codec, "av_packet_free", lib.packetFree) &&
        Bind(codec, "av_packet_unref", lib.packetUnref) && Bind(codec, "avcodec_find_decoder", lib.findDecoder) &&
        Bind(codec, "avcodec_alloc_context3", lib.allocContext) &&
        Bind(codec, "avcodec_parameters_to_context", lib.parametersToContext) &&
        Bind(codec, "avcodec_open2", lib.openCodec) && Bind(codec, "avcodec_free_context", lib.freeContext) &&
        Bind(codec, "avcodec_flush_buffers", lib.flushBuffers) && Bind(codec, "avcodec_send_packet", lib.sendPacket) &&
        Bind(codec, "avcodec_receive_frame", lib.receiveFrame) && Bind(format, "avformat_open_input", lib.openInput) &&
        Bind(format, "avformat_find_stream_info", lib.findStreamInfo) &&
        Bind(format, "avformat_close_input", lib.closeInput) && Bind(format, "av_read_frame", lib.readFrame) &&
        Bind(format, "av_seek_frame", lib.seekFrame) && Bind(scaler, "sws_getCachedContext", lib.scalerContext) &&
        Bind(scaler, "sws_scale", lib.scale) && Bind(scaler, "sws_freeContext", lib.freeScaler);
    // Our own one-line warnings report failures; the library's per-packet chatter is noise.
    if (lib.loaded)
        lib.logSetLevel(AV_LOG_QUIET);
    return lib;
}

// Loaded at the first call, once; whether it loaded says DecoderLibrary::loaded.
const DecoderLibrary& Decoder() {
    static std::once_flag once;
    static DecoderLibrary library;
    // A failed load counts as done too: it is not tried again, and its warning appears once per
    // process. Threads arriving meanwhile wait for the first to finish.
    std::call_once(once, [] { library = LoadDecoderLibrary(); });
    return library;
}

// FFmpeg gives an unknown rate as 0/0 or 0/1. Checking both parts lets a rate be inverted or
// divided by without meeting a zero.
bool ValidRate(AVRational r) {
    return r.num > 0 && r.den > 0;
}

// a * b / c for positive b and c, rounded up or down, in a wider type and saturating at the
// largest int64: headers can hold any frame count and frame rate. Negative a gives 0.
std::int64_t ScaleSaturating(std::int64_t a, std::int64_t b, std::int64_t c, bool roundUp) {
    __extension__ using Wide = __int128;
    if (a <= 0)
        return 0;
    // Two factors below 2^63 give a product below 2^126, so neither it nor the addition for
    // rounding up can overflow 128 bits.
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
    // Holds a frame only while hasPending is true. It can wait here over several FrameAt calls
    // until its index is reached.
    AVFrame* pending = nullptr;   // decoded, not yet due
    AVFrame* candidate = nullptr; // latest decoded frame that is due
    int streamIndex = -1;
    int width = 0;
    int height = 0;
    AVRational rate{0, 1};
    AVRational timeBase{0, 1};
    // The stream's first timestamp, subtracted in IndexOf so that indices count from 0 even when
    // the stream starts later.
    std::int64_t startPts = 0;
    // From the file's headers, or estimated from a duration; 0 when unknown, in which case only
    // the end of decoding ends the clip.
    std::int64_t frameCount = 0;

    // Decoding position of the current play.
    bool hasPending = false;
    std::int64_t pendingIndex = -1;
    // Frames decoded since the start of the play; stands in as the index of a frame that has no
    // timestamp.
    std::int64_t decodedCount = 0;
    // The file has been read to its end and the decoder told so; it may still hand out frames it
    // held back.
    bool draining = false;
    bool finished = false;
    // Set once FrameAt may have read from the file, so that Rewind knows whether a seek is needed.
    bool started = false;
    // The last index FrameAt served with success, or -1. Asking for it again costs nothing, and
    // asking for a lower one rewinds.
    std::int64_t lastWanted = -1;
    bool warnedUndecodable = false;
    bool warnedCutShort = false;

    // The converted current frame, with the line size the converter chose.
    std::uint8_t* image[4] = {};
    int imageLinesize[4] = {};
    int imageWidth = 0;
    int imageHeight = 0;
    // The index of the frame held in image, or -1 when there is none to show.
    std::int64_t currentIndex = -1;

    ~Impl() { Release(); }

    void Release() {
        // Nothing is held unless a clip opened, which loaded the library.
        if (format || codec || scaler || packet || pending || candidate || image[0]) {
            const DecoderLibrary& av = Decoder();
            if (image[0])
                av.freep(&image[0]);
            // sws_freeContext takes the pointer itself and accepts null, so the field has to be
            // cleared by hand; the other calls take the field's address and null it.
            av.freeScaler(scaler);
            scaler = nullptr;
            av.frameFree(&pending);
            av.frameFree(&candidate);
            av.packetFree(&packet);
            av.freeContext(&codec);
            av.closeInput(&format);
        }
        streamIndex = -1;
        width = height = 0;
        frameCount = 0;
        imageWidth = imageHeight = 0;
        currentIndex = -1;
        // Comes last: the frames are null by now, so nothing is unreferenced, and closing a clip
        // that never opened does not load the library.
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
            Decoder().frameUnref(pending);
        if (candidate)
            Decoder().frameUnref(candidate);
    }

    bool OpenFile(const std::filesystem::path& path) {
        Release();
        file = path;
        warnedUndecodable = false;
        warnedCutShort = false;
        const std::string name = path.string();
        const DecoderLibrary& av = Decoder();
        // The loaded test must come first, as openInput may be null without it. When
        // avformat_open_input fails it leaves format null, so there is nothing to release.
        if (!av.loaded || av.openInput(&format, name.c_str(), nullptr, nullptr) < 0) {
            std::fprintf(stderr, "warning: video clip %s cannot be opened\n", name.c_str());
            return false;
        }
        if (av.findStreamInfo(format, nullptr) < 0) {
            std::fprintf(stderr, "warning: video clip %s: unreadable stream information\n", name.c_str());
            Release();
            return false;
        }
        // The first video stream wins; packets of the others are dropped in DecodeNext.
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
        const AVCodec* decoder = av.findDecoder(stream->codecpar->codec_id);
        codec = decoder ? av.allocContext(decoder) : nullptr;
        if (!codec || av.parametersToContext(codec, stream->codecpar) < 0 ||
            av.openCodec(codec, decoder, nullptr) < 0) {
            std::fprintf(stderr, "warning: video clip %s: no decoder for its video\n", name.c_str());
            Release();
            return false;
        }
        width = stream->codecpar->width;
        height = stream->codecpar->height;
        // The average rate is preferred, then the stream's base rate, and last the inverse of the
        // time base: 1/25 s per tick gives 25 frames a second.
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
        // Without a count in the header, the duration gives one: 128000 ticks of 1/12800 s are 10
        // s, which at 25 frames a second makes 250 frames. The container's own duration, in
        // microseconds, is the last resort.
        if (frameCount <= 0 && stream->duration != AV_NOPTS_VALUE && ValidRate(timeBase))
            frameCount = av.rescaleQ(stream->duration, timeBase, av_inv_q(rate));
        if (frameCount <= 0 && format->duration != AV_NOPTS_VALUE)
            frameCount = av.rescaleQ(format->duration, AVRational{1, AV_TIME_BASE}, av_inv_q(rate));
        if (frameCount < 0)
            frameCount = 0;
        packet = av.packetAlloc();
        pending = av.frameAlloc();
        candidate = av.frameAlloc();
        if (!packet || !pending || !candidate) {
            Release();
            return false;
        }
        return true;
    }

    std::int64_t IndexOf(const AVFrame* frame) const {
        const DecoderLibrary& av = Decoder();
        const std::int64_t ts = frame->best_effort_timestamp;
        // FrameAt counts the frame only after this call, so the first frame without a timestamp
        // gets index 0.
        if (ts == AV_NOPTS_VALUE || !ValidRate(timeBase))
            return decodedCount;
        // Ticks become frame periods, rounded to the nearest: 1024 ticks of 1/12800 s are 0.08 s,
        // which at 25 frames a second is index 2. Frames of uneven spacing can therefore skip or
        // share an index.
        return av.rescaleQ(ts - startPts, timeBase, av_inv_q(rate));
    }

    // The next decoded frame of the stream; false at its end or when the decoder gives up.
    bool DecodeNext(AVFrame* out) {
        const DecoderLibrary& av = Decoder();
        while (!finished) {
            // The decoder is asked before it is fed, since one packet can yield several frames or
            // none.
            int result = av.receiveFrame(codec, out);
            if (result == 0)
                return true;
            // EAGAIN means that the decoder wants more input. While draining there is none to
            // give, so that ends the stream as well, as does any other error.
            if (result != AVERROR(EAGAIN) || draining) {
                finished = true;
                break;
            }
            // Feed the decoder the next packet of our stream; a damaged packet is skipped.
            for (;;) {
                if (av.readFrame(format, packet) < 0) {
                    // A null packet marks the end of input. The outer loop then collects the
                    // frames the decoder still holds before it finishes.
                    av.sendPacket(codec, nullptr);
                    draining = true;
                    break;
                }
                const bool ours = packet->stream_index == streamIndex;
                // Packets of other streams count as not sent, so the loop reads on until the
                // decoder accepts one of ours or the file ends.
                const int sent = ours ? av.sendPacket(codec, packet) : -1;
                // Needed for every packet read, sent or not: the decoder keeps its own reference
                // to the data, and the packet is reused for the next read.
                av.packetUnref(packet);
                if (ours && sent >= 0)
                    break;
            }
        }
        return false;
    }

    bool Convert(const AVFrame* frame) {
        const DecoderLibrary& av = Decoder();
        const int w = frame->width;
        const int h = frame->height;
        if (w <= 0 || h <= 0)
            return false;
        // The buffer is kept while the frame size stays the same; a stream may change its size
        // midway, so the frame's own size counts and not the header's.
        if (w != imageWidth || h != imageHeight || !image[0]) {
            if (image[0])
                av.freep(&image[0]);
            // Cleared before allocating, so that a failure leaves no size claiming to describe a
            // buffer.
            imageWidth = imageHeight = 0;
            if (av.imageAlloc(image, imageLinesize, w, h, AV_PIX_FMT_RGB32, 32) < 0)
                return false;
            imageWidth = w;
            imageHeight = h;
        }
        // Returns the same context while the formats and sizes are unchanged; otherwise it frees
        // the old one, so its result must replace the field even when null. Source and target
        // sizes are equal: only the pixel format changes.
        scaler = av.scalerContext(scaler, w, h, static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_RGB32,
                                  SWS_POINT, nullptr, nullptr, nullptr);
        if (!scaler)
            return false;
        av.scale(scaler, frame->data, frame->linesize, 0, h, image, imageLinesize);
        return true;
    }

    bool Rewind() {
        const DecoderLibrary& av = Decoder();
        if (!format)
            return false;
        if (started) {
            // The backward flag lands on a key frame at or before the start, from which decoding
            // can begin.
            const bool seeked = av.seekFrame(format, streamIndex, startPts, AVSEEK_FLAG_BACKWARD) >= 0;
            if (!seeked) {
                // A container that cannot seek is read again from the start.
                const std::filesystem::path again = file;
                // OpenFile releases everything first, so on failure the clip is left closed. It
                // also clears the warning flags, so a warning may be printed again on the next
                // play.
                return OpenFile(again);
            }
            // Drops the frames held from before the seek and takes the decoder out of draining;
            // without it, no packets would be accepted after the end had been reached.
            av.flushBuffers(codec);
        }
        ResetPosition();
        // With no current frame, FrameAt takes the first decoded frame whatever its index.
        currentIndex = -1;
        return true;
    }

    bool FrameAt(std::int64_t wanted) {
        const DecoderLibrary& av = Decoder();
        if (!format)
            return false;
        // With 250 frames the last index is 249, so 250 already ends the clip without decoding.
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
            // A frame from the future waits in pending and the current picture stays. With index 3
            // shown, 5 wanted and 8 decoded next, 3 remains until 8 is asked for.
            if (pendingIndex > wanted && currentIndex >= 0)
                break;
            // Due (or the very first frame of a clip whose timestamps start late): it becomes the
            // candidate; frames it replaces are skipped without conversion.
            av.frameUnref(candidate);
            // av_frame_move_ref overwrites its target without freeing it, hence the unref just
            // before. It leaves pending blank, ready for the next decode.
            av.frameMoveRef(candidate, pending);
            hasPending = false;
            currentIndex = pendingIndex;
            fresh = true;
            // With 3 shown and 5 wanted, frame 4 becomes the candidate and the loop goes on; 5
            // replaces it and stops the loop, so only 5 is converted.
            if (pendingIndex >= wanted)
                break;
        }
        // When no newer frame was due, the image already holds the right one and is not converted
        // again.
        if (fresh && !Convert(candidate))
            currentIndex = -1;
        if (currentIndex < 0) {
            // A failed conversion also ends up here; the warning waits until the stream has run
            // out, since a later frame may still succeed.
            if (finished && !warnedUndecodable) {
                std::fprintf(stderr, "warning: video clip %s: no frame can be decoded\n", file.string().c_str());
                warnedUndecodable = true;
            }
            return false;
        }
        // The end of the decodable frames ends the clip, whatever length the header gave: a clip
        // cut short would otherwise hold its last (often damaged) frame until then.
        if (!hasPending && finished && wanted > currentIndex) {
            // Indices count from 0: a last frame of 180 in a clip of 250 is reported as ending at
            // 181 of 250. A count of 0 is unknown and gives no warning.
            if (currentIndex + 1 < frameCount && !warnedCutShort) {
                std::fprintf(stderr, "warning: video clip %s is cut short: its frames end at %lld of %lld\n",
                             file.string().c_str(), static_cast<long long>(currentIndex + 1),
                             static_cast<long long>(frameCount));
                warnedCutShort = true;
            }
            return false;
        }
        // Recorded only on success, so a request that failed is tried in full when repeated.
        lastWanted = wanted;
        return true;
    }
};

VideoClip::VideoClip() : m_impl(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
VideoClip::~VideoClip() = default;

bool VideoClip::Open(std::string_view contentPath) {
    // Done before the search, so a file that is not found leaves the clip closed and not on the
    // previous one.
    Close();
    const auto found = files::FindLooseFile(contentPath);
    if (!found) {
        // A string_view need not end in a zero, so its length is passed along.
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
    // av_q2d is an inline function of the header, so it works without the libraries being loaded.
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
    // Rounded down, so a frame lasts until the next one is due: at 30 frames a second, 33 ms gives
    // 0.99 and so index 0, and 34 ms gives index 1.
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
    // The pitch limits the columns too, so that a row never runs into the next: a pitch of 1000
    // bytes holds 250 pixels. The picture is cropped, not scaled, and the rest of the destination
    // is left as it was.
    const int columns = std::min({d.imageWidth, destWidth, destPitchBytes / 4});
    auto* out = static_cast<std::uint8_t*>(destination);
    for (int y = 0; y < rows; ++y) {
        // The converter's line size may be larger than the width times 4, because the image was
        // allocated with 32-byte alignment.
        const auto* src = d.image[0] + static_cast<std::ptrdiff_t>(y) * d.imageLinesize[0];
        auto* dst = out + static_cast<std::ptrdiff_t>(y) * destPitchBytes;
        for (int x = 0; x < columns; ++x) {
            std::uint32_t pixel;
            // Copied through a local because the destination is a plain byte pointer that need not
            // be aligned for 32-bit access.
            std::memcpy(&pixel, src + x * 4, 4);
            // The top byte is alpha; setting it makes the pixel opaque, so 0x00123456 becomes
            // 0xFF123456.
            pixel |= 0xFF000000u;
            std::memcpy(dst + x * 4, &pixel, 4);
        }
    }
    return true;
}

} // namespace platform::video
