// koch-render's videos: what ffprobe reads of them, their frames against
// the GIF's and the PNG's of the same views, the construction's timing,
// the quality as the encoder's rate factor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "render_support.h"
#include "video_support.h"

namespace {

struct container {
    std::string extension;
    std::string codec;  // as ffprobe names it
};
const container containers[] = {{"mp4", "h264"}, {"webm", "vp9"}};

// Every lit pixel of each picture within one pixel of a lit pixel of the
// other: the same drawing up to the codec's loss.
void expect_same_drawing(const picture& video, const picture& want, int width, int height, const std::string& what)
{
    ASSERT_EQ(video.size(), want.size()) << what;
    ASSERT_GT(std::count(want.begin(), want.end(), 1), 0) << what << ": nothing drawn, nothing compared";
    const stray_pixels extra = strays(video, want, width, height);
    const stray_pixels missing = strays(want, video, width, height);
    EXPECT_EQ(extra.count, 0) << what << ": lit in the video only near " << extra.some;
    EXPECT_EQ(missing.count, 0) << what << ": lit in the picture only near " << missing.some;
}

TEST(Video, FfprobeReadsCodecSizeRateAndFrameCount)
{
    for (const container& c : containers) {
        SCOPED_TRACE(c.extension);
        scratch_dir dir;
        const std::string path = dir / ("dive." + c.extension);
        const run_result r = run_render(
            {"-p", "7", "--size", "320x240", "--center", "0.5,0.5", "--zoom-to", "1e6", "--frames", "12", "--fps", "24",
             "-o", path});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        auto probe = probe_video(path);
        EXPECT_EQ(probe["codec_name"], c.codec);
        EXPECT_EQ(probe["width"], "320");
        EXPECT_EQ(probe["height"], "240");
        EXPECT_EQ(probe["pix_fmt"], "yuv420p");
        EXPECT_EQ(probe["r_frame_rate"], "24/1");
        EXPECT_EQ(probe["nb_read_frames"], "12");
        EXPECT_NEAR(std::stod(probe["duration"]), 12.0 / 24, 1e-3);  // 12 frames of 1/24 s
    }
}

// A dive's video has the zoom GIF's frames, in order, one frame each.
TEST(Video, DiveHasTheGifsFrames)
{
    scratch_dir dir;
    // Around the apex of the right-angled tent, a point of every stage.
    const std::vector<std::string> dive{"-p", "7", "--center", "0.5,0.5", "--zoom-to", "1e4", "--frames", "6"};
    auto with_output = [&dive](const std::string& path) {
        std::vector<std::string> args = dive;
        args.insert(args.end(), {"-o", path});
        return args;
    };
    ASSERT_EQ(run_render(with_output(dir / "dive.gif")).status, 0);
    const gif_contents gif = read_gif(dir / "dive.gif");
    ASSERT_EQ(gif.frames.size(), 6u);
    for (const container& c : containers) {
        const std::string path = dir / ("dive." + c.extension);
        const run_result r = run_render(with_output(path));
        ASSERT_EQ(r.status, 0) << r.err;
        const video_frames video = read_video(path);
        ASSERT_EQ(video.frames.size(), 6u) << c.extension;
        for (std::size_t i = 0; i < video.frames.size(); ++i)
            expect_same_drawing(video.frames[i], gif.frames[i], picture_width, picture_height,
                                c.extension + " frame " + std::to_string(i));
    }
}

// Frames 1 and 2 of a dive of three from zoom 1 to 100 are the views at
// zoom 10 and 100 (10^(0 + 1/2 * 2) and 10^2), as the PNG draws them;
// around the curve's start, 0,0.
TEST(Video, FrameMatchesThePngOfItsView)
{
    scratch_dir dir;
    const std::string zooms[] = {"1", "10", "100"};
    for (const std::string& zoom : {zooms[1], zooms[2]}) {
        const std::string png = dir / ("zoom" + zoom + ".png");
        ASSERT_EQ(run_render({"-p", "4", "--center", "0,0", "--zoom", zoom, "-o", png}).status, 0);
    }
    for (const container& c : containers) {
        const std::string path = dir / ("dive." + c.extension);
        ASSERT_EQ(run_render({"-p", "4", "--center", "0,0", "--zoom-to", "100", "--frames", "3", "-o", path}).status,
                  0);
        const video_frames video = read_video(path);
        ASSERT_EQ(video.frames.size(), 3u) << c.extension;
        for (int i : {1, 2})
            expect_same_drawing(video.frames[i], read_png(dir / ("zoom" + zooms[i] + ".png")), video.width,
                                video.height, c.extension + " at zoom " + zooms[i]);
    }
}

// Preset 3 to depth 3 at 10 frames a second: stage 1 for 1 s (10
// frames), stage 2 for 0.5 s (5), the last for 3 s (30); each frame is
// the GIF's frame of its stage.
TEST(Video, ConstructionHoldsEachStageAsTheGifDoes)
{
    scratch_dir dir;
    ASSERT_EQ(run_render({"-p", "3", "-d", "3", "-o", dir / "stages.gif"}).status, 0);
    const gif_contents gif = read_gif(dir / "stages.gif");
    ASSERT_EQ(gif.frames.size(), 3u);
    for (const container& c : containers) {
        const std::string path = dir / ("stages." + c.extension);
        ASSERT_EQ(run_render({"-p", "3", "-d", "3", "--fps", "10", "-o", path}).status, 0);
        const video_frames video = read_video(path);
        ASSERT_EQ(video.frames.size(), 45u) << c.extension;
        for (int i = 0; i < 45; ++i) {
            const int stage = i < 10 ? 1 : i < 15 ? 2 : 3;
            expect_same_drawing(video.frames[i], gif.frames[stage - 1], picture_width, picture_height,
                                c.extension + " frame " + std::to_string(i) + ", stage " + std::to_string(stage));
        }
    }
}

// Preset 2 shows stages 1 to 8: 1 s, six stages of 0.5 s, 3 s for the
// last: 7 s at every frame rate. At 25 fps a half second is 12.5 frames,
// so stages take 12 or 13 in turn; at 1 fps some take none.
TEST(Video, ConstructionOfPresetTwoLastsSevenSeconds)
{
    const struct {
        const char* extension;
        const char* fps;
        const char* frames;
    } cases[] = {{"mp4", "30", "210"}, {"webm", "30", "210"}, {"mp4", "25", "175"}, {"webm", "24", "168"},
                 {"mp4", "1", "7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + " at " + c.fps + " fps");
        scratch_dir dir;
        const std::string path = dir / (std::string("koch.") + c.extension);
        const run_result r = run_render({"-p", "2", "--fps", c.fps, "-o", path});
        ASSERT_EQ(r.status, 0) << r.err;
        auto probe = probe_video(path);
        EXPECT_EQ(probe["r_frame_rate"], std::string(c.fps) + "/1");
        EXPECT_EQ(probe["nb_read_frames"], c.frames);
        EXPECT_NEAR(std::stod(probe["duration"]), 7.0, 1e-3);
    }
}

// x264 writes its settings into the stream. The CRF of --quality Q is
// linear from 1 at Q 100 to 26 at the default, 67, and from there to 51
// at Q 1, rounded: 1 + 25 (100 - 80) / 33 = 16.2 for Q 80, 26 + 25 (67 -
// 50) / 66 = 32.4 for Q 50. VP9 keeps no such note; its files grow with
// the quality.
TEST(Video, QualityIsTheEncodersRateFactor)
{
    const struct {
        const char* quality;  // empty: the default
        const char* crf;
    } cases[] = {{"", "crf=26.0 "}, {"80", "crf=16.0 "}, {"50", "crf=32.0 "}, {"100", "crf=1.0 "}, {"1", "crf=51.0 "}};
    scratch_dir dir;
    for (const auto& c : cases) {
        std::vector<std::string> args{"-p", "5", "-d", "4", "-o", dir / "q.mp4"};
        if (*c.quality)
            args.insert(args.end(), {"--quality", c.quality});
        ASSERT_EQ(run_render(args).status, 0) << c.quality;
        EXPECT_NE(read_text(dir / "q.mp4").find(c.crf), std::string::npos) << "quality " << c.quality;
    }
    std::vector<std::size_t> sizes;
    for (const char* quality : {"1", "67", "100"}) {
        ASSERT_EQ(run_render({"-p", "5", "-d", "4", "--quality", quality, "-o", dir / "q.webm"}).status, 0);
        sizes.push_back(read_text(dir / "q.webm").size());
    }
    EXPECT_LT(sizes[0], sizes[1]);
    EXPECT_LT(sizes[1], sizes[2]);
}

// At the default quality a dive's lines stay sharp: the last frame of a
// dive into the right-angled tent's apex, dense with lines one pixel
// wide, against the PNG of its view, luma 210 on the curve and 16 off
// it. Under 0.5% of the pixels are off by more than a quarter of that
// difference, and the frame's PSNR is above 28 dB. (--quality 40, whose
// blur fills the small holes between the lines, fails both.)
TEST(Video, DefaultQualityKeepsLinesSharp)
{
    scratch_dir dir;
    const std::vector<std::string> view = {"-p", "7", "--center", "0.5,0.5", "--size", "640x360", "--threads", "2"};
    std::vector<std::string> png = view;
    png.insert(png.end(), {"--zoom", "1e9", "-o", dir / "last.png"});
    ASSERT_EQ(run_render(png).status, 0);
    const picture want = read_png(dir / "last.png", 640, 360);
    for (const container& c : containers) {
        std::vector<std::string> dive = view;
        dive.insert(dive.end(), {"--zoom-to", "1e9", "--frames", "30", "-o", dir / ("dive." + c.extension)});
        ASSERT_EQ(run_render(dive).status, 0) << c.extension;
        const video_frames video = read_video(dir / ("dive." + c.extension));
        ASSERT_EQ(video.luma.size(), 30u) << c.extension;
        const std::vector<unsigned char>& luma = video.luma.back();
        ASSERT_EQ(luma.size(), want.size());
        long far = 0;
        double squares = 0;
        for (std::size_t i = 0; i < luma.size(); ++i) {
            const int error = luma[i] - (want[i] ? 210 : 16);
            far += std::abs(error) > (210 - 16) / 4;
            squares += static_cast<double>(error) * error;
        }
        const double psnr = 10 * std::log10(255.0 * 255.0 * static_cast<double>(luma.size()) / squares);
        EXPECT_LT(static_cast<double>(far) / static_cast<double>(luma.size()), 0.005) << c.extension;
        EXPECT_GT(psnr, 28) << c.extension;
    }
}

// x264 holds no frame back: its threads (as many as --threads says)
// share each frame in slices instead of taking a frame each, and it
// makes no B-frames, which wait for the frames after them; it writes
// these settings into the stream.
TEST(Video, X264ThreadsShareEachFrame)
{
    scratch_dir dir;
    ASSERT_EQ(run_render({"-p", "5", "-d", "4", "--threads", "5", "-o", dir / "t.mp4"}).status, 0);
    const std::string mp4 = read_text(dir / "t.mp4");
    for (const char* setting : {" threads=5 ", " sliced_threads=1 ", " bframes=0 "})
        EXPECT_NE(mp4.find(setting), std::string::npos) << setting;
}

// A video's memory is that of a few frames and the encoder's own
// buffers, not of frames queued: a WebM at 4096 x 4096 (16 MB a picture,
// 24 MB a yuv420p frame) takes some 1.3 GB, most of it libvpx's buffers
// for one frame of that size (about 70 bytes a pixel), where look-ahead
// buffers for 25 frames more took 2 GB. 2 GB of address space leaves a
// few hundred MB to spare.
TEST(Video, LargeWebmFitsInAFewFramesBeyondTheEncodersOwn)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer cannot run within an address-space limit";
#endif
    scratch_dir dir;
    const run_result r = run_render_within(
        {"-p", "3", "--size", "4096x4096", "--zoom-to", "2", "--frames", "2", "--threads", "2", "-o", dir / "big.webm"},
        2L << 30);
    ASSERT_EQ(r.status, 0) << r.err;
    auto probe = probe_video(dir / "big.webm");
    EXPECT_EQ(probe["width"], "4096");
    EXPECT_EQ(probe["nb_read_frames"], "2");
}

}  // namespace
