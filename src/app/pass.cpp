#include "app/pass.h"

#include <GL/freeglut.h>

#include <chrono>

#include "app/clock.h"
#include "app/walk.h"
#include "curve/raster.h"

void iteration()
{
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1, 1, 0, 0);
    draw_curve();
    glColor4f(0.7f, 0.7f, 0.7f, 1);
    render_string(9, 15, "Press [1]-[8] to switch menu.");
    glFlush();
    delay(500);
    if (nn == 1)
        delay(500);
}

void draw_curve()
{
    start_walk();
    int px = pixel_x(xa[0]);  // the pen: where the last leaf line ended
    int py = pixel_y(ya[0]);
    walk([&] {
        const int ex = pixel_x(xb[nn]);
        const int ey = pixel_y(yb[nn]);
        gline(px, py, ex, ey);
        px = ex;
        py = ey;
    });
}

void gline(int x1, int y1, int x2, int y2)
{
    if (line_rejected(x1, y1, x2, y2))
        return;
    glPointSize(1);
    glBegin(GL_POINTS);
    line_points(x1, y1, x2, y2, [](int x, int y) { glVertex2i(x, y); });
    glEnd();
}

void render_string(int x, int y, const char* text)
{
    glRasterPos2i(x, y);
    for (const char* c = text; *c; ++c)
        glutBitmapCharacter(GLUT_BITMAP_9_BY_15, static_cast<unsigned char>(*c));
}

// Spins rather than sleeps: the hold is part of the pass, and events
// that arrive meanwhile wait for the next main-loop turn.
void delay(int ticks)
{
    const std::chrono::steady_clock::time_point start = read_clock();
    if (ticks <= 0)
        return;
    const std::chrono::milliseconds hold(ticks);
    while (read_clock() - start < hold) {
    }
}
