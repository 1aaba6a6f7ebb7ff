// The keyboard: presets on 1 .. 8, restart on any other key, quit on
// Esc, Q and q.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "app/callbacks.h"
#include "app/keyboard.h"
#include "app/state.h"
#include "gl_double.h"

namespace {

const std::vector<std::string> restart = {"glutIdleFunc(1)", "glutPostRedisplay()"};

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        gl_double::reset();
        apply_preset(3);
        nn = 6;  // mid-animation
    }
};

TEST_F(Keyboard, DigitsLoadTheirPresetAndRestart)
{
    for (int k = 1; k <= 8; ++k) {
        gl_double::reset();
        nn = 4;
        keyboard(static_cast<unsigned char>('0' + k), 10, 20);
        const preset& p = presets[k - 1];
        EXPECT_EQ(nmax, p.nmax) << k;
        EXPECT_EQ(br, p.br) << k;
        EXPECT_EQ(ixc, p.ixc) << k;
        EXPECT_EQ(iyc, p.iyc) << k;
        EXPECT_EQ(scale, p.scale) << k;
        for (int i = 0; i <= p.br; ++i) {
            EXPECT_EQ(xx1[i], p.x[i]) << k << ": " << i;
            EXPECT_EQ(yy1[i], p.y[i]) << k << ": " << i;
        }
        EXPECT_EQ(nn, 0);
        EXPECT_EQ(gl_double::strs(), restart);
        EXPECT_EQ(gl_double::idle_fn, idle);
    }
}

TEST_F(Keyboard, SameDigitRestartsTheCurveShown)
{
    keyboard('3', 0, 0);
    EXPECT_EQ(nmax, 9);
    EXPECT_EQ(nn, 0);
    EXPECT_EQ(gl_double::strs(), restart);
}

// 0, 9, space, letters, controls and bytes above 127 keep the curve.
TEST_F(Keyboard, OtherKeysRestartTheCurrentCurve)
{
    const unsigned char keys[] = {'0', '9', ' ', 'a', 'z', 'A', 'P', 'R', 'x', 13, 8, 127, 200, 255, 0};
    for (unsigned char key : keys) {
        gl_double::reset();
        nn = 5;
        keyboard(key, 0, 0);
        EXPECT_EQ(nmax, 9) << int(key);
        EXPECT_EQ(br, 3) << int(key);
        EXPECT_EQ(yy1[1], -0.216506) << int(key);
        EXPECT_EQ(nn, 0) << int(key);
        EXPECT_EQ(gl_double::strs(), restart) << int(key);
        EXPECT_EQ(gl_double::idle_fn, idle) << int(key);
    }
}

// Quitting keys end the process at once with status 0, with no GL or
// GLUT call first (the double echoes every call to stderr).
TEST_F(Keyboard, EscAndQQuitWithStatusZeroAndNothingElse)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const unsigned char quit_keys[] = {27, 'Q', 'q'};
    for (unsigned char key : quit_keys) {
        EXPECT_EXIT(
            {
                gl_double::echo = true;
                keyboard(key, 0, 0);
            },
            ::testing::ExitedWithCode(0), ::testing::IsEmpty())
            << int(key);
    }
}

}  // namespace
