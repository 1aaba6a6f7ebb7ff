// What koch-render reports when it cannot do the job: one line on
// standard error and an exit status.
#pragma once

#include <string>

constexpr int status_usage = 2;  // bad command line or input
constexpr int status_io = 1;     // the output could not be written

// Thrown up to main, which prints "koch-render: " + message.
struct failure {
    int status;
    std::string message;
};
