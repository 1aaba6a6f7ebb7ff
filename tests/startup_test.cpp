// Start-up: the default curve, the line on stderr, the window and the
// callbacks, in order; then freeglut's loop.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include "app/callbacks.h"
#include "app/keyboard.h"
#include "app/state.h"
#include "gl_double.h"

int koch_main(int argc, char** argv);

namespace {

char arg0[] = "koch";
char arg1[] = "-geometry";
char arg2[] = "640x480";
char* argv_of_test[] = {arg0, arg1, arg2, nullptr};

TEST(Startup, OpensTheWindowAndRegistersCallbacksInOrder)
{
    gl_double::reset();
    gl_double::main_loop_throws = true;
    apply_preset(8);
    nn = 5;
    ::testing::internal::CaptureStderr();
    bool default_curve_at_first_call = false;
    off_t stderr_bytes_at_first_call = -1;
    gl_double::on_call = [&](const gl_double::call&) {
        if (stderr_bytes_at_first_call >= 0)
            return;
        struct stat st;
        fstat(STDERR_FILENO, &st);  // the capture is a file
        stderr_bytes_at_first_call = st.st_size;
        default_curve_at_first_call = nn == 0 && nmax == 7 && br == 4 && ixc == 16 &&
                                      iyc == 400 && scale == 768 && yy1[2] == 0.288675;
    };
    EXPECT_THROW(koch_main(3, argv_of_test), gl_double::main_loop_entered);
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(err, "Koch curve\n");
    EXPECT_EQ(stderr_bytes_at_first_call, 11);
    EXPECT_TRUE(default_curve_at_first_call);
    EXPECT_EQ(gl_double::strs(),
              (std::vector<std::string>{
                  "glutInitWindowPosition(100,100)", "glutInitWindowSize(800,600)",
                  "glutInit(3,koch -geometry 640x480)", "glutInitDisplayMode(0)",
                  "glutCreateWindow(Koch curve)", "glClearColor(0,0,0,1)",
                  "glOrtho(0,800,600,0,-1,1)", "glutDisplayFunc(1)", "glutReshapeFunc(1)",
                  "glutKeyboardFunc(1)", "glutIdleFunc(1)", "glutMainLoop()"}));
    EXPECT_EQ(gl_double::display_fn, display);
    EXPECT_EQ(gl_double::reshape_fn, resize);
    EXPECT_EQ(gl_double::keyboard_fn, keyboard);
    EXPECT_EQ(gl_double::idle_fn, idle);
}

// Should freeglut's loop ever return, the program still ends with 0.
TEST(Startup, ExitsWithZeroIfTheMainLoopReturns)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    gl_double::reset();
    EXPECT_EXIT(koch_main(1, argv_of_test), ::testing::ExitedWithCode(0),
                ::testing::StrEq("Koch curve\n"));
}

}  // namespace
