// koch: animates the construction of generalised Koch curves, stage by
// stage, in one 800 x 600 window. Keys: see keyboard.h.
#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>

#include "app/callbacks.h"
#include "app/keyboard.h"
#include "app/state.h"

int main(int argc, char** argv)
{
    nn = 0;
    apply_preset(1);
    std::fputs("Koch curve\n", stderr);
    // Before glutInit, so that freeglut's own -geometry can override them.
    glutInitWindowPosition(100, 100);
    glutInitWindowSize(800, 600);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_SINGLE);
    glutCreateWindow("Koch curve");
    Init();
    glutDisplayFunc(display);
    glutReshapeFunc(resize);
    glutKeyboardFunc(keyboard);
    glutIdleFunc(idle);
    glutMainLoop();
    std::exit(0);
}
