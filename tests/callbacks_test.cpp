// Init, resize, and the display/idle pair that steps the animation.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <string>

#include "app/callbacks.h"
#include "app/state.h"
#include "gl_double.h"

namespace {

const std::string clear = "glClear(" + std::to_string(GL_COLOR_BUFFER_BIT) + ")";

class Callbacks : public ::testing::Test {
protected:
    void SetUp() override { gl_double::reset(); }
};

TEST_F(Callbacks, InitSetsBlackAndAPixelProjection)
{
    Init();
    EXPECT_EQ(gl_double::strs(),
              (std::vector<std::string>{"glClearColor(0,0,0,1)", "glOrtho(0,800,600,0,-1,1)"}));
}

TEST_F(Callbacks, ResizePutsPixelCentresOnIntegers)
{
    resize(1024, 700);
    resize(300, 200);
    EXPECT_EQ(gl_double::strs(),
              (std::vector<std::string>{"glViewport(0,0,1024,700)", "glLoadIdentity()",
                                        "glOrtho(-0.5,1023.5,699.5,-0.5,-1,1)",
                                        "glViewport(0,0,300,200)", "glLoadIdentity()",
                                        "glOrtho(-0.5,299.5,199.5,-0.5,-1,1)"}));
}

// Every redisplay below the limit clears and advances exactly one stage.
TEST_F(Callbacks, DisplayClearsAndAdvancesTheDepth)
{
    apply_preset(1);
    for (int depth = 0; depth < 7; ++depth) {
        gl_double::reset();
        nn = depth;
        display();
        EXPECT_EQ(nn, depth + 1);
        EXPECT_EQ(gl_double::strs(), std::vector<std::string>{clear});
    }
}

// At the limit it only clears and unregisters the idle callback, however
// often it runs: the finished curve is not drawn again.
TEST_F(Callbacks, DisplayAtTheLimitEndsTheAnimation)
{
    apply_preset(1);
    nn = 7;
    gl_double::idle_fn = idle;
    display();
    display();
    EXPECT_EQ(nn, 7);
    EXPECT_EQ(gl_double::idle_fn, nullptr);
    EXPECT_EQ(gl_double::strs(),
              (std::vector<std::string>{clear, "glutIdleFunc(0)", clear, "glutIdleFunc(0)"}));
}

TEST_F(Callbacks, IdleDrawsOnePassThenAsksForARedisplay)
{
    apply_preset(6);
    nn = 0;
    idle();
    const auto log = gl_double::strs();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), clear);
    EXPECT_EQ(log[log.size() - 2], "glFlush()");
    EXPECT_EQ(log.back(), "glutPostRedisplay()");
    EXPECT_EQ(nn, 0);
}

// freeglut's turn, reduced: a pending redisplay first, then the idle
// callback if registered. From nn 0 the stages 1 .. nmax are drawn once
// each, in order, and then the loop has nothing left to run.
TEST_F(Callbacks, TurnsDrawEachStageOnceUpToTheLimit)
{
    apply_preset(7);
    nmax = 3;
    nn = 0;
    gl_double::idle_fn = idle;
    gl_double::redisplay_posted = true;
    std::vector<int> drawn;
    for (int turn = 0; turn < 10 && (gl_double::redisplay_posted || gl_double::idle_fn); ++turn) {
        if (gl_double::redisplay_posted) {
            gl_double::redisplay_posted = false;
            display();
        }
        if (gl_double::idle_fn) {
            drawn.push_back(nn);
            gl_double::idle_fn();
        }
    }
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(nn, 3);
    EXPECT_EQ(gl_double::idle_fn, nullptr);
    EXPECT_FALSE(gl_double::redisplay_posted);
}

}  // namespace
