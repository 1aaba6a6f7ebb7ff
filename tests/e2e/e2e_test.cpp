// The real viewer on a private X server: real freeglut, Mesa's software
// OpenGL, keys through XTEST, pixels read back from the window.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "curve/presets.h"
#include "x_session.h"

namespace {

constexpr double patience = 120;  // seconds before a wait counts as a hang

class Viewer : public ::testing::Test {
protected:
    void SetUp() override { d = open_display(x.name); }
    void TearDown() override { XCloseDisplay(d); }

    // Starts the viewer and finds its window; with `settle`, also waits
    // for the default animation to end.
    void start(const std::string& exe = KOCH_EXE, bool settle = true,
               std::vector<std::string> env = {})
    {
        v = std::make_unique<viewer>(x.name, exe, true, std::move(env));
        w = find_window(d, "Koch curve", 20);
        ASSERT_NE(w, 0u) << "no window titled \"Koch curve\"";
        ons = 1;
        if (settle) {
            ASSERT_TRUE(wait_finished(*v, ons, patience));
        }
    }

    // A key that restarts the animation, then the wait for its end.
    void key_and_finish(unsigned long keysym)
    {
        press(d, w, keysym);
        ++ons;
        ASSERT_TRUE(wait_finished(*v, ons, patience));
    }

    void expect_final_picture(int preset, int width = 800, int height = 600)
    {
        const picture p = grab(d, w, width, height);
        EXPECT_EQ(picture_errors(p, curve_mask(preset, presets[preset - 1].nmax)), "")
            << "preset " << preset;
    }

    xvfb x;
    Display* d = nullptr;
    std::unique_ptr<viewer> v;
    Window w = 0;
    int ons = 0;  // idle callback registrations so far
};

TEST_F(Viewer, OpensTitledWindowAtItsPlaceAndSaysItsName)
{
    start();
    Window child;
    int x0 = -1, y0 = -1;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x0, &y0, &child);
    XWindowAttributes a;
    XGetWindowAttributes(d, w, &a);
    EXPECT_EQ(x0, 100);
    EXPECT_EQ(y0, 100);
    EXPECT_EQ(a.width, 800);
    EXPECT_EQ(a.height, 600);
    press(d, w, XK_Escape);
    EXPECT_EQ(v->wait_exit(10), 0);
    EXPECT_EQ(v->stderr_text(), "Koch curve\n");
}

class FinalPicture : public Viewer, public ::testing::WithParamInterface<int> {};

// Every yellow pixel where the rasterizer puts it, the prompt, black
// elsewhere: the last stage of each curve.
TEST_P(FinalPicture, IsExactlyTheRasterizedCurve)
{
    start();
    const int k = GetParam();
    if (k != 1)
        key_and_finish(XK_0 + k);
    expect_final_picture(k);
}

INSTANTIATE_TEST_SUITE_P(Presets, FinalPicture, ::testing::Range(1, 9),
                         [](const auto& info) { return "preset_" + std::to_string(info.param); });

// From the flush that ends a stage's drawing to the clear of the next
// redisplay. The hold is a busy wait, which overshoots by a scheduling
// slice: the upper margin is wide enough for a loaded machine and still
// catches a hold half as long again.
TEST_F(Viewer, HoldsDepthOneASecondAndLaterStagesHalf)
{
    constexpr double overshoot = 300;  // ms
    start(KOCH_EXE, false);
    ASSERT_TRUE(wait_finished(*v, ons, patience));
    const auto t = v->trace();
    std::vector<double> holds;
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
        if (t[i].what == "flush" && t[i + 1].what == "clear")
            holds.push_back((t[i + 1].ns - t[i].ns) / 1e6);
    ASSERT_EQ(holds.size(), 7u);  // depths 1 .. 7 of the default curve
    for (std::size_t i = 0; i < holds.size(); ++i) {
        const double hold = i == 0 ? 1000 : 500;
        EXPECT_GE(holds[i], hold) << "depth " << i + 1;
        EXPECT_LE(holds[i], hold + overshoot) << "depth " << i + 1;
    }
}

// While depth 1 is held its picture is on the screen. A grab counts only
// if the trace shows that the hold had not ended when it was taken.
TEST_F(Viewer, ShowsDepthOneFirst)
{
    start();
    bool seen = false;
    for (int attempt = 0; attempt < 5 && !seen; ++attempt) {
        const int flushes = count(v->trace(), "flush");
        press(d, w, XK_3);
        ++ons;
        while (count(v->trace(), "flush") == flushes && v->running())
            sleep_ms(5);
        const picture p = grab(d, w, 800, 600);
        const auto t = v->trace();
        if (t.back().what == "flush" && count(t, "flush") == flushes + 1) {
            seen = true;
            EXPECT_EQ(picture_errors(p, curve_mask(3, 1)), "");
        }
        ASSERT_TRUE(wait_finished(*v, ons, patience));
    }
    EXPECT_TRUE(seen) << "never caught the hold of depth 1";
}

TEST_F(Viewer, UsesNoProcessorOnceFinished)
{
    start();
    const double before = v->cpu_seconds();
    sleep_ms(2000);
    EXPECT_LE(v->cpu_seconds() - before, 0.05);
}

// Keys other than 1 .. 8 restart the current curve from depth 1.
TEST_F(Viewer, OtherKeysRestartTheCurrentCurve)
{
    start();
    key_and_finish(XK_4);
    for (unsigned long key : {XK_0, XK_9, XK_space, XK_a, XK_Z}) {
        const int flushes = count(v->trace(), "flush");
        key_and_finish(key);
        EXPECT_EQ(count(v->trace(), "flush") - flushes, 7) << "key " << key;  // depths 1 .. 7
        expect_final_picture(4);
    }
}

struct quit_key {
    unsigned long keysym;
    bool shift;
};

class QuitKey : public Viewer, public ::testing::WithParamInterface<quit_key> {};

// Even in the middle of a hold the key ends the program with status 0.
TEST_P(QuitKey, EndsTheProgramWithZeroDuringAHold)
{
    start(KOCH_EXE, false);
    for (int i = 0; i < 2000 && count(v->trace(), "flush") < 1; ++i)
        sleep_ms(5);
    press(d, w, GetParam().keysym, GetParam().shift);
    EXPECT_EQ(v->wait_exit(10), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, QuitKey,
                         ::testing::Values(quit_key{XK_Escape, false}, quit_key{XK_q, false},
                                           quit_key{XK_q, true}),
                         [](const auto& info) {
                             return info.param.keysym == XK_Escape ? std::string("Esc")
                                    : info.param.shift             ? std::string("Q")
                                                                   : std::string("q");
                         });

TEST_F(Viewer, WindowManagerCloseEndsWithZero)
{
    start(KOCH_EXE, false);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
    EXPECT_EQ(v->wait_exit(20), 0);
}

TEST_F(Viewer, LargerWindowShowsNothingBeyondTheDrawingArea)
{
    start();
    resize_window(d, w, 1100, 900);
    key_and_finish(XK_2);
    expect_final_picture(2, 1100, 900);
}

TEST_F(Viewer, SmallerWindowCropsThePicture)
{
    start();
    resize_window(d, w, 500, 350);
    key_and_finish(XK_1);
    expect_final_picture(1, 500, 350);
}

TEST_F(Viewer, SurvivesUnmapAndMapDuringTheAnimation)
{
    start(KOCH_EXE, false);
    for (int i = 0; i < 3; ++i) {
        XUnmapWindow(d, w);
        XSync(d, False);
        sleep_ms(700);
        XMapWindow(d, w);
        XSync(d, False);
        sleep_ms(300);
    }
    ASSERT_TRUE(v->running());
    key_and_finish(XK_6);
    expect_final_picture(6);
}

// A redisplay after the end only clears: the curve is not drawn again.
// The exposure comes from a black window laid over the viewer and taken
// away; the viewer's clear is never flushed, so what stays visible is
// the blank that the exposure left.
TEST_F(Viewer, ExposureAfterTheEndLeavesAClearedWindow)
{
    start();
    const auto before = v->trace();
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = BlackPixel(d, DefaultScreen(d));
    const Window cover = XCreateWindow(d, DefaultRootWindow(d), 100, 100, 800, 600, 0,
                                       CopyFromParent, InputOutput, CopyFromParent,
                                       CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(d, cover);
    XSync(d, False);
    sleep_ms(200);
    XDestroyWindow(d, cover);
    XSync(d, False);
    for (int i = 0; i < 400 && v->trace().size() == before.size(); ++i)
        sleep_ms(5);
    sleep_ms(200);
    const auto after = v->trace();
    EXPECT_EQ(count(after, "clear"), count(before, "clear") + 1);
    EXPECT_EQ(count(after, "flush"), count(before, "flush"));
    EXPECT_EQ(count(after, "idle_on"), count(before, "idle_on"));
    const picture p = grab(d, w, 800, 600);
    std::size_t lit = 0;
    for (std::uint32_t c : p.rgb)
        lit += c != 0;
    EXPECT_EQ(lit, 0u);
    EXPECT_TRUE(v->running());
}

// Thousands of ordinary keys and rapid resizes: the program keeps
// running and the next curve chosen is drawn exactly.
TEST_F(Viewer, SurvivesAKeyStormAndRapidResizes)
{
    start();
    std::vector<unsigned long> keys = {XK_space, XK_comma, XK_period, XK_minus, XK_slash};
    for (unsigned long k = XK_0; k <= XK_9; ++k)
        keys.push_back(k);
    for (unsigned long k = XK_a; k <= XK_z; ++k)
        if (k != XK_q)
            keys.push_back(k);
    std::mt19937 rng(2026);
    std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
    std::uniform_int_distribution<int> size(50, 1200);
    for (int i = 0; i < 3000; ++i) {
        press(d, w, keys[pick(rng)]);
        if (i % 30 == 0)
            resize_window(d, w, size(rng), size(rng));
    }
    ons += 3000;
    resize_window(d, w, 800, 600);
    ASSERT_TRUE(v->running());
    key_and_finish(XK_7);
    ASSERT_TRUE(v->running());
    expect_final_picture(7);
}

// Curves 1 and 2 animated to the end by a build with AddressSanitizer and
// UBSan: no report from the program; the driver's leaks are suppressed.
TEST_F(Viewer, SanitizedBuildAnimatesCleanly)
{
    // The driver is preloaded so that it stays loaded to the end and its
    // own allocations can be told apart in the leak report.
    start(KOCH_ASAN_EXE, true,
          {"LD_PRELOAD=" GL_TRACE_LIB " " SWRAST_DRIVER,
           "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1",
           "LSAN_OPTIONS=print_suppressions=0:suppressions=" LSAN_SUPPRESSIONS,
           "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"});
    key_and_finish(XK_2);
    expect_final_picture(2);
    press(d, w, XK_Escape);
    EXPECT_EQ(v->wait_exit(60), 0);
    EXPECT_EQ(v->stderr_text(), "Koch curve\n");
}

// Without a display freeglut says so and the program ends, not hangs.
TEST(NoDisplay, EndsWithFreeglutsMessageAndNonZeroStatus)
{
    viewer v("", KOCH_EXE, false);
    const int status = v.wait_exit(30);
    EXPECT_NE(status, -1) << "still running";
    EXPECT_NE(status, 0);
    const std::string err = v.stderr_text();
    EXPECT_EQ(err.rfind("Koch curve\n", 0), 0u) << err;
    EXPECT_NE(err.find("failed to open display"), std::string::npos) << err;
}

// With no screen, the run command's helper shows the default curve on a
// private display and saves its final picture, exactly as drawn.
TEST(Headless, SavesTheFinalPictureOfTheDefaultCurve)
{
    char dir[] = "/tmp/koch-headless-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string png = std::string(dir) + "/final.png";
    const std::string run = "env -u DISPLAY bash " HEADLESS_SCRIPT " " KOCH_EXE " " + png;
    FILE* out = popen(run.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string said;
    char buf[256];
    while (std::fgets(buf, sizeof buf, out))
        said += buf;
    EXPECT_EQ(pclose(out), 0);
    EXPECT_EQ(said, "koch: final picture saved to " + png + "\n");

    FILE* raw = popen(("convert " + png + " -depth 8 rgb:-").c_str(), "r");
    ASSERT_NE(raw, nullptr);
    picture p;
    p.w = 800;
    p.h = 600;
    unsigned char px[3];
    while (std::fread(px, 1, 3, raw) == 3)
        p.rgb.push_back(std::uint32_t{px[0]} << 16 | std::uint32_t{px[1]} << 8 | px[2]);
    pclose(raw);
    std::filesystem::remove_all(dir);
    ASSERT_EQ(p.rgb.size(), 800u * 600u);
    EXPECT_EQ(picture_errors(p, curve_mask(1, 7)), "");
}

}  // namespace
