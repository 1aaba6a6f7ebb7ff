// A recording stand-in for the GL and GLUT entry points the program
// uses, linked in place of the real libraries. Each call is logged with
// its arguments, in order; each test starts with reset().
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gl_double {

struct call {
    std::string name;
    std::vector<double> args;  // numbers as passed; a callback: 1 set, 0 none
    std::string text;          // a string argument, or the font's name
};

using point = std::pair<int, int>;

extern std::vector<call> calls;  // every call, in order, while `logging`
extern bool logging;             // off: only the counters below (deep curves)
extern bool echo;                // also print each call's name to stderr
extern std::function<void(const call&)> on_call;  // run before each is logged

extern long begins;          // glBegin calls
extern long vertices;        // glVertex2i calls
extern long one_point_runs;  // glBegin .. glEnd batches with exactly one vertex

// Callbacks as last registered with GLUT.
extern void (*display_fn)();
extern void (*reshape_fn)(int, int);
extern void (*keyboard_fn)(unsigned char, int, int);
extern void (*idle_fn)();
extern bool redisplay_posted;     // glutPostRedisplay since reset()
extern bool main_loop_throws;     // glutMainLoop throws main_loop_entered

struct main_loop_entered {};

void reset();

// "glOrtho(-0.5,799.5,599.5,-0.5,-1,1)", "glutCreateWindow(Koch curve)".
std::string str(const call& c);
std::vector<std::string> strs();  // the whole log as str()
std::vector<point> points();      // every glVertex2i, in order
std::vector<std::vector<point>> batches();  // the vertices of each glBegin .. glEnd

}  // namespace gl_double
