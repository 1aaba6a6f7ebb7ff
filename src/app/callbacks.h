// The window's OpenGL set-up and the callbacks that step the animation.
#pragma once

// One-time set-up once the window exists: black clear colour and a
// pixel projection, replaced by resize before anything is drawn.
void Init();

// Reshape: one unit per pixel, origin at the top-left pixel's centre,
// y down; the drawing area stays 800 x 600 whatever the window's size.
void resize(int width, int height);

// Clears and advances nn by one; at nmax ends the animation instead.
void display();

// Draws one stage at depth nn, then asks for the next redisplay.
void idle();
