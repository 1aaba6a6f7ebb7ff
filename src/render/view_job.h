// koch-render's views: a curve in any window of the plane, at any zoom,
// down to the pixel, drawn by the view engine; and the zoom video.
#pragma once

#include "render/job.h"

// Whether the job asks for a view rather than the viewer's own picture.
bool is_view(const job& j);

// Checks the view, draws it and writes the file, all or nothing.
// Throws a failure.
void run_view_job(const job& j);
