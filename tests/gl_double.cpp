/*
 * Replaces GL and GLUT functions with ones that draw nothing and pass their name and arguments to
 * a single recorder. The recorder can print the name, run a test's hook and append to a shared
 * log, which the query functions later turn into strings, points or batches. Counters and
 * registered callbacks are kept apart from the log, so they stay current while logging is off. All
 * this state is global and carries over from one test to the next until reset.
 */
#include "gl_double.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <sstream>

namespace gl_double {

std::vector<call> calls;
bool logging = true;
bool echo = false;
std::function<void(const call&)> on_call;
long begins;
long vertices;
long one_point_runs;
void (*display_fn)();
void (*reshape_fn)(int, int);
void (*keyboard_fn)(unsigned char, int, int);
void (*idle_fn)();
bool redisplay_posted;
bool main_loop_throws;

namespace {

long batch_vertices;  // vertices since the last glBegin

void record(const char* name, std::vector<double> args = {}, std::string text = {})
{
    if (echo)
        std::fprintf(stderr, "%s\n", name);
    call c{name, std::move(args), std::move(text)};
    // Runs even with logging off, and before the append, so the hook finds only earlier calls in
    // the log.
    if (on_call)
        on_call(c);
    if (logging)
        calls.push_back(std::move(c));
}

}  // namespace

void reset()
{
    calls.clear();
    logging = true;
    echo = false;
    on_call = nullptr;
    begins = vertices = one_point_runs = batch_vertices = 0;
    display_fn = nullptr;
    reshape_fn = nullptr;
    keyboard_fn = nullptr;
    idle_fn = nullptr;
    redisplay_posted = false;
    main_loop_throws = false;
}

std::string str(const call& c)
{
    // Default stream formatting keeps six significant digits, so a float 0.1 widened to double
    // still prints as 0.1, and 1.0 prints as 1.
    std::ostringstream out;
    out << c.name << '(';
    for (std::size_t i = 0; i < c.args.size(); ++i)
        out << (i ? "," : "") << c.args[i];
    if (!c.text.empty())
        out << (c.args.empty() ? "" : ",") << c.text;
    out << ')';
    return out.str();
}

std::vector<std::string> strs()
{
    std::vector<std::string> out;
    for (const call& c : calls)
        out.push_back(str(c));
    return out;
}

std::vector<point> points()
{
    std::vector<point> out;
    for (const call& c : calls)
        if (c.name == "glVertex2i")
            out.emplace_back(static_cast<int>(c.args[0]), static_cast<int>(c.args[1]));
    return out;
}

// Splits the log at each glBegin; a batch without vertices stays as an empty entry. The log must
// hold a glBegin before its first vertex, since back() needs a batch to add to.
std::vector<std::vector<point>> batches()
{
    std::vector<std::vector<point>> out;
    for (const call& c : calls) {
        if (c.name == "glBegin")
            out.emplace_back();
        else if (c.name == "glVertex2i")
            out.back().emplace_back(static_cast<int>(c.args[0]), static_cast<int>(c.args[1]));
    }
    return out;
}

}  // namespace gl_double

using namespace gl_double;

extern "C" {

// Where freeglut defines its font macros as the addresses of these variables, they need storage
// but no value.
void* glutBitmap9By15;
void* glutBitmap8By13;

void glClear(GLbitfield mask) { record("glClear", {double(mask)}); }
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) { record("glClearColor", {r, g, b, a}); }
void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) { record("glViewport", {double(x), double(y), double(w), double(h)}); }
void glLoadIdentity() { record("glLoadIdentity"); }
void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) { record("glOrtho", {l, r, b, t, n, f}); }
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { record("glColor4f", {r, g, b, a}); }
void glPointSize(GLfloat size) { record("glPointSize", {size}); }
void glRasterPos2i(GLint x, GLint y) { record("glRasterPos2i", {double(x), double(y)}); }
void glFlush() { record("glFlush"); }

void glBegin(GLenum mode)
{
    // Counted before recording, so a hook already sees this call in the total.
    ++begins;
    batch_vertices = 0;
    record("glBegin", {double(mode)});
}

void glVertex2i(GLint x, GLint y)
{
    ++vertices;
    ++batch_vertices;
    record("glVertex2i", {double(x), double(y)});
}

void glEnd()
{
    // Judged at the end, when the batch's size is known; the next glBegin clears the count.
    if (batch_vertices == 1)
        ++one_point_runs;
    record("glEnd");
}

void glutInitWindowPosition(int x, int y) { record("glutInitWindowPosition", {double(x), double(y)}); }
void glutInitWindowSize(int w, int h) { record("glutInitWindowSize", {double(w), double(h)}); }
void glutInitDisplayMode(unsigned int mode) { record("glutInitDisplayMode", {double(mode)}); }

void glutInit(int* argc, char** argv)
{
    std::string args;
    for (int i = 0; i < *argc; ++i) {
        if (i)
            args += ' ';
        args += argv[i];
    }
    // Arguments "koch" and "-x" are logged as glutInit(2,koch -x); argc and argv are left
    // unchanged.
    record("glutInit", {double(*argc)}, args);
}

int glutCreateWindow(const char* title)
{
    record("glutCreateWindow", {}, title);
    return 1;
}

// Each registration is stored before it is recorded, so a hook can already call the new callback.
void glutDisplayFunc(void (*f)()) { display_fn = f; record("glutDisplayFunc", {f ? 1.0 : 0.0}); }
void glutReshapeFunc(void (*f)(int, int)) { reshape_fn = f; record("glutReshapeFunc", {f ? 1.0 : 0.0}); }
void glutKeyboardFunc(void (*f)(unsigned char, int, int)) { keyboard_fn = f; record("glutKeyboardFunc", {f ? 1.0 : 0.0}); }
void glutIdleFunc(void (*f)()) { idle_fn = f; record("glutIdleFunc", {f ? 1.0 : 0.0}); }

void glutPostRedisplay()
{
    redisplay_posted = true;
    record("glutPostRedisplay");
}

void glutMainLoop()
{
    record("glutMainLoop");
    // Without the throw this returns at once, unlike the real loop, and no callback is run.
    if (main_loop_throws)
        throw main_loop_entered{};
}

void glutBitmapCharacter(void* font, int c)
{
    record("glutBitmapCharacter", {double(c)}, font == GLUT_BITMAP_9_BY_15 ? "9_BY_15" : "other font");
}

}  // extern "C"
