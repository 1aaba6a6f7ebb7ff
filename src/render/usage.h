// koch-render's help text (--help), with the limits filled in from
// where they are kept.
#pragma once

#include <string>

std::string usage();
