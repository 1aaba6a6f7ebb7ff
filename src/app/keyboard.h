// The keyboard, the program's only input:
//   1 .. 8     show that built-in curve, from depth 1
//   Esc Q q    quit
//   any other  restart the current curve from depth 1
#pragma once

void keyboard(unsigned char key, int x, int y);
