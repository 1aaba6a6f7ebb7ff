// The writers that the format table (format.h) dispatches to: a stage
// of a curve (job.cpp) and a view (view_job.cpp), each into its format.
// Each throws a failure.
#pragma once

#include "render/format.h"

void stage_to_png(const stage_output& out);
void stage_to_gif(const stage_output& out);
void stage_to_svg(const stage_output& out);
void stage_to_video(const stage_output& out);

void view_to_png(const view_output& out);
void view_to_gif(const view_output& out);
void view_to_svg(const view_output& out);
void view_to_video(const view_output& out);
