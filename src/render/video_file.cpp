#include "render/video_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>

#include "render/failure.h"

namespace {

std::string error_text(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

// An FFmpeg call that failed while the file was being written; the
// caller names the file.
void check_io(int result)
{
    if (result < 0)
        throw failure{status_io, error_text(result)};
}

struct codec_choice {
    const char* muxer;        // libavformat's name of the container
    const char* encoder;      // libavcodec's name of the encoder
    const char* description;  // for the message when it is missing
    int crf_default, crf_max;
};

codec_choice choice_of(video_codec codec)
{
    if (codec == video_codec::h264)
        return {"mp4", "libx264", "MP4 (H.264)", crf_default_h264, crf_max_h264};
    return {"webm", "libvpx-vp9", "WebM (VP9)", crf_default_vp9, crf_max_vp9};
}

// x264: constant quality at the CRF, at the speed of its "superfast"
// preset, which gives a dive's frames a fifth fewer bits than
// "ultrafast" for the same quality (CABAC, 4 x 4 and 8 x 8 intra blocks)
// at twice its small cost; slower presets look for motion that a dive,
// whose every frame is the last one magnified, does not have. For lines
// one pixel wide: no deblocking filter, which blurs them; no adaptive
// quantization, which takes bits from the lines' busy blocks for the
// empty background; no psychovisual tuning, which trades the lines'
// exact shape for noise that looks as busy.
//
// Memory: neither encoder holds frames back. By default x264 gives each
// of its threads (1.5 a core) a frame of its own; here its threads share
// each frame in slices (a dive's MP4 grows by under 1%), and it looks
// ahead at none and makes no B-frames, which wait for the frames after
// them. Nor does it look for motion finer than a pixel, or weigh its
// reference for fades: a dive has neither, and the half-pixel planes
// would take three more frames' memory.
constexpr const char* x264_settings = "sliced-threads=1:sync-lookahead=0:rc-lookahead=0:bframes=0"
                                      ":no-deblock=1:aq-mode=0:psy-rd=0,0:subme=0:weightp=0";

// libvpx: constant quality at the CRF at its fastest speed (realtime at
// cpu-used 8), tuned for screen content, which gives a dive's frames a
// quarter fewer bits for the same quality for some 40% more time. libvpx
// would allocate and clear look-ahead buffers for 25 frames, 0.7 GB at
// 4096 x 4096, which its realtime deadline does not use: the file is the
// same without them.
// What libvpx still takes is its own, some 70 bytes a pixel whatever the
// options, most of it a buffer of the coefficient tokens of a whole
// frame (48 bytes a pixel).
void set_encoder_options(AVCodecContext* ctx, video_codec codec, int crf, int threads)
{
    void* own = ctx->priv_data;
    av_opt_set_int(own, "crf", crf, 0);
    // Both encoders are given their threads by number, not left to choose.
    ctx->thread_count = threads > 0 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (codec == video_codec::h264) {
        av_opt_set(own, "preset", "superfast", 0);
        av_opt_set(own, "x264-params", x264_settings, 0);
    } else {
        ctx->bit_rate = 0;  // with a CRF: constant quality, no target rate
        av_opt_set(own, "deadline", "realtime", 0);
        av_opt_set_int(own, "cpu-used", 8, 0);
        av_opt_set(own, "tune-content", "screen", 0);
        av_opt_set_int(own, "row-mt", 1, 0);
        av_opt_set_int(own, "lag-in-frames", 0, 0);
        av_opt_set_int(own, "auto-alt-ref", 0, 0);
    }
}

// The table's colours in limited-range BT.601, as tagged on the stream:
// Y = 16 + 65.481 R + 128.553 G + 24.966 B, Cb = 128 - 37.797 R - 74.203 G
// + 112 B, Cr = 128 + 112 R - 93.786 G - 18.214 B, for R, G, B from 0 to
// 1, rounded: black 16, 128, 128 and yellow 210, 16, 146.
struct yuv_table {
    std::uint8_t y[256] = {}, cb[256] = {}, cr[256] = {};

    explicit yuv_table(const std::vector<rgb>& colours)
    {
        for (std::size_t i = 0; i < colours.size() && i < 256; ++i) {
            const double r = colours[i].r / 255.0, g = colours[i].g / 255.0, b = colours[i].b / 255.0;
            const auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(v)); };
            y[i] = byte(16 + 65.481 * r + 128.553 * g + 24.966 * b);
            cb[i] = byte(128 - 37.797 * r - 74.203 * g + 112 * b);
            cr[i] = byte(128 + 112 * r - 93.786 * g - 18.214 * b);
        }
    }
};

// A picture as the planes of a yuv420p frame. Each 2 x 2 block shares one
// chroma sample: the colour of its first lit pixel, if any, so that lines
// one pixel wide keep their colour instead of fading to a quarter of it;
// the lit pixels' luma carries the shape. A yuva420p frame's fourth plane
// is opaque where the curve is and transparent elsewhere.
void to_yuv420p(const picture& pic, int width, int height, const yuv_table& table, std::uint8_t* const planes[],
                const int strides[], bool alpha)
{
    for (int y = 0; alpha && y < height; ++y) {
        const unsigned char* row = pic.data() + static_cast<std::size_t>(y) * width;
        std::uint8_t* out = planes[3] + static_cast<std::ptrdiff_t>(y) * strides[3];
        for (int x = 0; x < width; ++x)
            out[x] = row[x] != 0 ? 255 : 0;
    }
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = pic.data() + static_cast<std::size_t>(y) * width;
        std::uint8_t* out = planes[0] + static_cast<std::ptrdiff_t>(y) * strides[0];
        for (int x = 0; x < width; ++x)
            out[x] = table.y[row[x]];
    }
    for (int y = 0; y < height / 2; ++y) {
        const unsigned char* top = pic.data() + static_cast<std::size_t>(2 * y) * width;
        const unsigned char* bottom = top + width;
        std::uint8_t* cb = planes[1] + static_cast<std::ptrdiff_t>(y) * strides[1];
        std::uint8_t* cr = planes[2] + static_cast<std::ptrdiff_t>(y) * strides[2];
        for (int x = 0; x < width / 2; ++x) {
            const unsigned char a = top[2 * x], b = top[2 * x + 1], c = bottom[2 * x], d = bottom[2 * x + 1];
            const unsigned char lit = a ? a : b ? b : c ? c : d;
            cb[x] = table.cb[lit];
            cr[x] = table.cr[lit];
        }
    }
}

}  // namespace

struct video_writer::state {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int width = 0, height = 0;
    bool alpha = false;  // yuva420p
    std::int64_t next_pts = 0;
    std::unique_ptr<yuv_table> colours;

    ~state()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Hands every packet the encoder has ready to the muxer.
    void drain()
    {
        for (;;) {
            const int got = avcodec_receive_packet(codec, packet);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return;
            check_io(got);
            if (packet->duration == 0)
                packet->duration = 1;
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check_io(av_interleaved_write_frame(format, packet));
        }
    }
};

video_writer::video_writer(const std::string& path, const video_settings& settings) : s_(std::make_unique<state>())
{
    av_log_set_level(AV_LOG_QUIET);  // koch-render says what went wrong, in one line
    const codec_choice choice = choice_of(settings.codec);
    const AVCodec* encoder = avcodec_find_encoder_by_name(choice.encoder);
    if (!encoder)
        throw failure{status_io, std::string("this FFmpeg has no encoder ") + choice.encoder + " for " +
                                     choice.description + ": install an FFmpeg (libavcodec) built with it"};
    state& s = *s_;
    s.width = settings.width;
    s.height = settings.height;
    s.alpha = settings.transparent;
    s.colours = std::make_unique<yuv_table>(settings.table);
    check_io(avformat_alloc_output_context2(&s.format, nullptr, choice.muxer, path.c_str()));
    s.format->flags |= AVFMT_FLAG_BITEXACT;  // the same job gives the same bytes: no random track ids
    s.stream = avformat_new_stream(s.format, nullptr);
    s.codec = avcodec_alloc_context3(encoder);
    s.frame = av_frame_alloc();
    s.packet = av_packet_alloc();
    if (!s.stream || !s.codec || !s.frame || !s.packet)
        check_io(AVERROR(ENOMEM));

    AVCodecContext* ctx = s.codec;
    ctx->width = settings.width;
    ctx->height = settings.height;
    ctx->pix_fmt = s.alpha ? AV_PIX_FMT_YUVA420P : AV_PIX_FMT_YUV420P;
    ctx->time_base = AVRational{1, settings.fps};
    ctx->framerate = AVRational{settings.fps, 1};
    ctx->color_range = AVCOL_RANGE_MPEG;
    ctx->colorspace = AVCOL_SPC_SMPTE170M;  // BT.601, as to_yuv420p converts
    ctx->color_primaries = AVCOL_PRI_SMPTE170M;
    ctx->color_trc = AVCOL_TRC_SMPTE170M;
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
        ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    set_encoder_options(ctx, settings.codec, crf_of(settings.quality, choice.crf_default, choice.crf_max),
                        settings.threads);
    if (const int opened = avcodec_open2(ctx, encoder, nullptr); opened < 0)
        throw failure{status_io, std::string("the encoder ") + choice.encoder + " refused the video: " +
                                     error_text(opened)};
    check_io(avcodec_parameters_from_context(s.stream->codecpar, ctx));
    s.stream->time_base = ctx->time_base;
    s.stream->avg_frame_rate = ctx->framerate;

    check_io(avio_open(&s.format->pb, path.c_str(), AVIO_FLAG_WRITE));
    // An MP4 on a file gets its index in front, for playing while it
    // loads; on a pipe or a device, which cannot seek back, it is written
    // in fragments.
    AVDictionary* muxing = nullptr;
    if (settings.codec == video_codec::h264)
        av_dict_set(&muxing, "movflags",
                    s.format->pb->seekable ? "+faststart" : "+frag_keyframe+empty_moov+default_base_moof", 0);
    const int header = avformat_write_header(s.format, &muxing);
    av_dict_free(&muxing);
    check_io(header);

    s.frame->format = ctx->pix_fmt;
    s.frame->width = ctx->width;
    s.frame->height = ctx->height;
    check_io(av_frame_get_buffer(s.frame, 0));
}

video_writer::~video_writer() = default;

void video_writer::put(const picture& pic, int frames)
{
    state& s = *s_;
    // The encoder may still hold the last frame's pixels.
    check_io(av_frame_make_writable(s.frame));
    to_yuv420p(pic, s.width, s.height, *s.colours, s.frame->data, s.frame->linesize, s.alpha);
    for (int i = 0; i < frames; ++i) {
        s.frame->pts = s.next_pts++;
        check_io(avcodec_send_frame(s.codec, s.frame));
        s.drain();
    }
}

void video_writer::close()
{
    state& s = *s_;
    check_io(avcodec_send_frame(s.codec, nullptr));
    s.drain();
    check_io(av_write_trailer(s.format));
    check_io(s.format->pb->error);
    check_io(avio_closep(&s.format->pb));
}
