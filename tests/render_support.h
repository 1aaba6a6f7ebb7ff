// Helpers of the koch-render tests: reading the files back, and running
// the program.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "render/frame.h"

// A PNG read back: 1 where (255, 255, 0), 0 where (0, 0, 0); a test
// failure for any other colour or a size other than width x height.
picture read_png(const std::string& path, int width = picture_width, int height = picture_height);

// Width and height of a PNG; (0, 0) and a test failure if unreadable.
std::pair<int, int> png_size(const std::string& path);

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

constexpr uid_t same_user = static_cast<uid_t>(-1);

// Runs argv[0] (looked up on PATH unless it has a '/') with no display,
// standard output and error captured; as user `uid` and group `gid` if
// given, which takes a root test process; with a `file_size_limit`
// (bytes, RLIMIT_FSIZE), a write beyond it fails; with an
// `address_space_limit` (bytes, RLIMIT_AS), an allocation beyond it
// fails. Status 126 or 127: the child could not change user or limits,
// or not start the program.
run_result run_command(const std::vector<std::string>& argv, uid_t uid = same_user, gid_t gid = 0,
                       long file_size_limit = -1, long address_space_limit = -1);

// Runs koch-render with `args`, as run_command does.
run_result run_render(const std::vector<std::string>& args, long file_size_limit = -1);

// Runs koch-render with `args` in at most `address_space_limit` bytes of
// address space. A sanitized koch-render maps terabytes of shadow memory
// and cannot run so; callers skip under AddressSanitizer.
run_result run_render_within(const std::vector<std::string>& args, long address_space_limit);

// A fresh empty folder, removed with everything in it on destruction.
struct scratch_dir {
    scratch_dir();
    ~scratch_dir();
    std::string path;
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::vector<std::string> names() const;  // what the folder holds
};
