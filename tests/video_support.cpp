#include "video_support.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

#include <sstream>

#include "render_support.h"

std::map<std::string, std::string> probe_video(const std::string& path)
{
    const run_result r = run_command({"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames",
                                      "-show_entries",
                                      "stream=codec_name,width,height,pix_fmt,r_frame_rate,nb_read_frames"
                                      ":format=duration",
                                      "-of", "default=noprint_wrappers=1", path});
    EXPECT_EQ(r.status, 0) << "ffprobe " << path << ": " << r.err;
    std::map<std::string, std::string> entries;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (const std::size_t eq = line.find('='); eq != std::string::npos)
            entries[line.substr(0, eq)] = line.substr(eq + 1);
    return entries;
}

namespace {

void keep_frame(const AVFrame* frame, video_frames& out)
{
    out.width = frame->width;
    out.height = frame->height;
    picture pic(static_cast<std::size_t>(frame->width) * frame->height);
    std::vector<unsigned char> luma(pic.size());
    for (int y = 0; y < frame->height; ++y)
        for (int x = 0; x < frame->width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * frame->width + x;
            luma[i] = frame->data[0][static_cast<std::ptrdiff_t>(y) * frame->linesize[0] + x];
            pic[i] = luma[i] > (16 + 210) / 2;
        }
    out.frames.push_back(std::move(pic));
    out.luma.push_back(std::move(luma));
}

}  // namespace

video_frames read_video(const std::string& path)
{
    video_frames out;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
        ADD_FAILURE() << "cannot open " << path;
        return out;
    }
    const AVCodec* decoder = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const int stream = avformat_find_stream_info(format, nullptr) < 0
                           ? -1
                           : av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream >= 0) {
        codec = avcodec_alloc_context3(decoder);
        avcodec_parameters_to_context(codec, format->streams[stream]->codecpar);
    }
    if (stream < 0 || !codec || avcodec_open2(codec, decoder, nullptr) < 0) {
        ADD_FAILURE() << "no video stream that FFmpeg decodes in " << path;
    } else {
        EXPECT_EQ(codec->pix_fmt, AV_PIX_FMT_YUV420P) << path;
        const auto receive = [&] {
            while (avcodec_receive_frame(codec, frame) == 0)
                keep_frame(frame, out);
        };
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == stream && avcodec_send_packet(codec, packet) == 0)
                receive();
            av_packet_unref(packet);
        }
        avcodec_send_packet(codec, nullptr);
        receive();
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return out;
}

stray_pixels strays(const picture& a, const picture& b, int width, int height)
{
    stray_pixels s;
    const auto lit = [&](const picture& p, int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && p[static_cast<std::size_t>(y) * width + x];
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!lit(a, x, y))
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = lit(b, x + dx, y + dy);
            if (!near && ++s.count <= 5)
                s.some += std::to_string(x) + " " + std::to_string(y) + "; ";
        }
    return s;
}
