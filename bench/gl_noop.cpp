// GL and GLUT calls of the drawing pass as no-ops, so that the benchmark
// measures the pass's own work. Kept out of line so none is optimised away.
#include <GL/freeglut.h>

extern "C" {

void* glutBitmap9By15;

void glClear(GLbitfield) {}
void glColor4f(GLfloat, GLfloat, GLfloat, GLfloat) {}
void glPointSize(GLfloat) {}
void glBegin(GLenum) {}
void glVertex2i(GLint, GLint) {}
void glEnd() {}
void glRasterPos2i(GLint, GLint) {}
void glFlush() {}
void glutBitmapCharacter(void*, int) {}

}  // extern "C"
