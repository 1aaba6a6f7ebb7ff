// How far a long job has come, shown on standard error when that is a
// terminal; silent otherwise and for short jobs.
//
// Errors: none; it only writes to a terminal.
#pragma once

// Starts a job that walks `leaves` leaf segments in all.
void progress_begin(double leaves);

// Counts `leaves` more as done; prints when the percentage moves on.
void progress_add(long leaves);

// Starts a job of `frames` frames, for a video: the line shows the
// frames done, the frames drawn a second and the time left.
void progress_frames_begin(int frames);

// Counts `frames` more frames as done.
void progress_frames_add(int frames);

// Starts a picture of `rows` rows drawn in bands, for a poster: the line
// shows the rows done and the time left.
void progress_rows_begin(int rows);

// Counts `rows` more rows as done.
void progress_rows_add(int rows);

// Clears the progress line, if one was shown.
void progress_end();

// Counts every progress_every leaves: the cadence of the walks'
// progress calls.
#include "curve/stage.h"
