// Helpers of the koch-render tests: the viewer's own pixels as recorded
// by the GL double, reading the files back, and running the program.
#pragma once

#include <string>
#include <vector>

#include "render/picture.h"

// The pixels that the viewer's pass draws for the curve in the state at
// `depth`, recorded from its glVertex2i calls.
picture pass_picture(int depth);

// The pixels that `pass_picture` would give for preset k at `depth`.
picture preset_pass_picture(int k, int depth);

// A PNG read back: 1 where (255, 255, 0), 0 where (0, 0, 0); a test
// failure for any other colour or a size other than 800 x 600.
picture read_png(const std::string& path);

struct gif_contents {
    std::vector<picture> frames;  // 1 where palette yellow, 0 where black
    std::vector<int> delays;      // hundredths of a second, per frame
    bool loops = false;           // NETSCAPE2.0 block with loop count 0
};
gif_contents read_gif(const std::string& path);

std::string read_text(const std::string& path);

// "x y" of the set pixels, for messages; at most a few.
std::string describe_difference(const picture& got, const picture& want);

struct run_result {
    int status = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs koch-render with `args`, no display, stdout and stderr captured;
// with a `file_size_limit` (bytes, RLIMIT_FSIZE), a write beyond it fails.
run_result run_render(const std::vector<std::string>& args, long file_size_limit = -1);

// A fresh empty folder, removed with everything in it on destruction.
struct scratch_dir {
    scratch_dir();
    ~scratch_dir();
    std::string path;
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::vector<std::string> names() const;  // what the folder holds
};
