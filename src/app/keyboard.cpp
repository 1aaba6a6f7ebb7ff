/*
 * Turns a key press into quitting or an optional preset load, then restarts the animation, which
 * keys without a meaning reach too.
 */
#include "app/keyboard.h"

#include <GL/freeglut.h>

#include <cstdlib>

#include "app/callbacks.h"
#include "app/state.h"

void keyboard(unsigned char key, int, int)
{
    switch (key) {
    case 27:
    case 'Q':
    case 'q':
        std::exit(0);
    case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8':
        apply_preset(key - '0');
        break;
    default:
        break;
    }
    nn = 0;
    glutIdleFunc(idle);
    glutPostRedisplay();
}
