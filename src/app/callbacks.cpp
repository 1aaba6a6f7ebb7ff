#include "app/callbacks.h"

#include <GL/freeglut.h>

#include "app/pass.h"
#include "app/state.h"

void Init()
{
    glClearColor(0, 0, 0, 1);
    glOrtho(0, 800, 600, 0, -1, 1);
}

// The matrix mode is never changed, so this is the model-view matrix.
void resize(int width, int height)
{
    glViewport(0, 0, width, height);
    glLoadIdentity();
    glOrtho(-0.5, width - 0.5, height - 0.5, -0.5, -1, 1);
}

void display()
{
    glClear(GL_COLOR_BUFFER_BIT);
    if (nn < nmax)
        ++nn;
    else
        glutIdleFunc(nullptr);
}

void idle()
{
    iteration();
    glutPostRedisplay();
}
