// The command line of koch-render: help, every kind of bad input with
// its status and message and no file left behind, progress on a terminal.
#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "render_support.h"

namespace {

TEST(Cli, HelpPrintsTheUsage)
{
    for (const char* flag : {"-h", "--help"}) {
        const run_result r = run_render({flag});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out.rfind("usage: koch-render [-p K | -g \"x,y x,y ...\"] [-d N] [--origin X,Y --scale S] -o FILE\n", 0),
                  0u)
            << r.out;
        EXPECT_EQ(r.err, "");
    }
}

TEST(Cli, WritesOnlyTheOutputFile)
{
    scratch_dir dir;
    const run_result r = run_render({"--preset", "3", "--depth", "4", "--output", dir / "zigzag.PNG"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"zigzag.PNG"});
}

// "@" in an argument stands for the scratch folder.
struct bad_input {
    std::vector<std::string> args;
    int status;
    std::string message;  // a part of the one line after "koch-render: "
};

const bad_input bad_inputs[] = {
    {{"--frobnicate", "-o", "@/a.png"}, 2, "unknown option --frobnicate"},
    {{"-x", "-o", "@/a.png"}, 2, "unknown option -x"},
    {{"-p", "1"}, 2, "no output file"},
    {{"-o"}, 2, "option -o needs a value"},
    {{"-p", "1", "-o", "@/a.bmp"}, 2, "cannot tell the format"},
    {{"-p", "1", "-o", "@/png"}, 2, "cannot tell the format"},
    {{"-p", "1", "-o", "@/a.png", "extra"}, 2, "unexpected argument 'extra'"},
    {{"-p", "0", "-o", "@/a.png"}, 2, "preset: '0' is not within 1..8"},
    {{"-p", "9", "-o", "@/a.png"}, 2, "preset: '9' is not within 1..8"},
    {{"-p", "two", "-o", "@/a.png"}, 2, "preset: 'two' is not a whole number"},
    {{"-d", "-1", "-o", "@/a.png"}, 2, "depth: '-1' is not within 0..29"},
    {{"-d", "30", "-o", "@/a.png"}, 2, "depth: '30' is not within 0..29"},
    {{"-d", "2.5", "-o", "@/a.png"}, 2, "depth: '2.5' is not a whole number"},
    {{"-g", "0,0", "-o", "@/a.png"}, 2, "a generator needs 2 to 32 points x,y; got 1"},
    {{"-g", "0,0 1,0 2,0 3,0 4,0 5,0 6,0 7,0 8,0 9,0 10,0 11,0 12,0 13,0 14,0 15,0 16,0 17,0 18,0 19,0 20,0 "
            "21,0 22,0 23,0 24,0 25,0 26,0 27,0 28,0 29,0 30,0 31,0 32,0",
      "-o", "@/a.png"},
     2, "got 33"},
    {{"-g", "0,0 0.5,abc 1,0", "-o", "@/a.png"}, 2, "generator point 2: 'abc' is not a decimal number"},
    {{"-g", "0,0 0.5,1e999 1,0", "-o", "@/a.png"}, 2, "generator point 2: '1e999' is not a finite decimal number"},
    {{"-g", "0,0 nan,0 1,0", "-o", "@/a.png"}, 2, "generator point 2: 'nan' is not a decimal number"},
    {{"-g", "0,0 0.5 1,0", "-o", "@/a.png"}, 2, "generator point 2: '0.5' is not a point x,y"},
    // One character too many makes the whole word not a number.
    {{"-g", "0,0 0.5x,0.2 1,0", "-o", "@/a.png"}, 2, "generator point 2: '0.5x' is not a decimal number"},
    {{"-g", "0,0 0.5,0.2 1,0e", "-o", "@/a.png"}, 2, "generator point 3: '0e' is not a decimal number"},
    {{"-p", "1", "--origin", "10,20", "--scale", "0.5x", "-o", "@/a.png"}, 2,
     "--scale: '0.5x' is not a decimal number"},
    {{"-p", "1", "--origin", "10,20", "--scale", "inf", "-o", "@/a.png"}, 2, "--scale: 'inf' is not a decimal"},
    {{"-p", "1", "--origin", "10,20", "--scale", "0", "-o", "@/a.png"}, 2, "--scale: '0' is not above 0"},
    {{"-p", "1", "--origin", "10.5,20", "--scale", "2", "-o", "@/a.png"}, 2, "--origin: '10.5' is not a whole number"},
    {{"-p", "1", "--origin", "10", "--scale", "2", "-o", "@/a.png"}, 2, "--origin: '10' is not a pixel X,Y"},
    {{"-p", "1", "--scale", "2", "-o", "@/a.png"}, 2, "--origin and --scale go together"},
    {{"-p", "1", "-g", "0,0 1,0", "-o", "@/a.png"}, 2, "-p and -g exclude each other"},
    {{"-p", "2", "-d", "10", "-o", "@/a.png"}, 2, "depth 10 has 7^10 = 282475249 leaf segments, more than 100000000"},
    {{"-p", "1", "-d", "14", "-o", "@/a.gif"}, 2, "4^14 = 268435456 leaf segments"},
    {{"-p", "8", "-o", "@/a.svg"}, 2, "an SVG takes at most 2000000 segments; depth 21 has 2097152"},
    {{"-p", "1", "--origin", "16,400", "--scale", "1e7", "-o", "@/a.png"}, 2, "beyond pixel coordinates of +-1000000"},
    {{"-p", "1", "--origin", "16,400", "--scale", "1e7", "-o", "@/a.svg"}, 2, "beyond pixel coordinates"},
    // Each level multiplies by 1e300: infinite at depth 1, then not a number.
    {{"-g", "0,0 1e300,0", "-d", "3", "-o", "@/a.png"}, 2, "the curve's coordinates overflow"},
    {{"-g", "0,0 1e300,0", "-d", "3", "--origin", "0,0", "--scale", "1", "-o", "@/a.png"}, 2,
     "the curve's coordinates overflow"},
    {{"-p", "1", "-o", "@/missing/a.png"}, 1, "cannot write '@/missing/a.png': No such file or directory"},
    {{"-p", "1", "-o", "@/folder.png"}, 1, "cannot write '@/folder.png': Is a directory"},
};

std::string in_dir(std::string text, const std::string& dir)
{
    for (std::size_t at; (at = text.find('@')) != std::string::npos;)
        text.replace(at, 1, dir);
    return text;
}

TEST(Cli, BadInputIsRefusedWithOneLineAndNoFile)
{
    for (const bad_input& c : bad_inputs) {
        scratch_dir dir;
        std::filesystem::create_directory(dir / "folder.png");  // a target that cannot be replaced
        std::vector<std::string> args;
        for (const std::string& a : c.args)
            args.push_back(in_dir(a, dir.path));
        const std::string message = in_dir(c.message, dir.path);
        const run_result r = run_render(args);
        EXPECT_EQ(r.status, c.status) << message;
        EXPECT_EQ(r.err.rfind("koch-render: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << "got: " << r.err << "want: " << message;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "not one line: " << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(dir.names(), std::vector<std::string>{"folder.png"}) << message;
    }
}

// A refused run leaves a file already at the target as it was.
TEST(Cli, ExistingFileIsKeptWhenTheRunFails)
{
    scratch_dir dir;
    std::ofstream(dir / "keep.png") << "old";
    const run_result r = run_render({"-p", "1", "--origin", "0,0", "--scale", "1e9", "-o", dir / "keep.png"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(read_text(dir / "keep.png"), "old");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"keep.png"});
}

// A write that fails midway, here at a file-size limit of 1000 bytes
// (each file of preset 1 is larger), leaves the old file as it was and
// no partial or temporary file beside it.
TEST(Cli, WriteFailingMidwayKeepsTheOldFile)
{
    for (const char* name : {"curve.png", "curve.gif", "curve.svg"}) {
        scratch_dir dir;
        ASSERT_EQ(run_render({"-p", "3", "-d", "2", "-o", dir / name}).status, 0) << name;
        const std::string old = read_text(dir / name);
        const run_result r = run_render({"-p", "1", "-o", dir / name}, 1000);
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(r.err.rfind("koch-render: cannot write '" + dir / name + "': ", 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "not one line: " << r.err;
        EXPECT_TRUE(read_text(dir / name) == old) << name << " changed";
        EXPECT_EQ(dir.names(), std::vector<std::string>{name});
    }
}

// Runs koch-render with its standard error on a pseudo-terminal;
// returns what the terminal received.
std::string run_on_terminal(const std::vector<std::string>& args, int& status)
{
    int terminal;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(KOCH_RENDER)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(KOCH_RENDER, argv.data());
        _exit(127);
    }
    std::string seen;
    char buffer[256];
    for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;)
        seen.append(buffer, n);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    close(terminal);
    status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return seen;
}

TEST(Cli, LongJobShowsProgressOnlyOnATerminal)
{
    scratch_dir dir;
    const std::vector<std::string> args{"-p", "2", "-d", "9", "-o", dir / "deep.gif"};
    int status = -1;
    const std::string seen = run_on_terminal(args, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(seen.rfind("\rkoch-render: 0%", 0), 0u) << seen;
    EXPECT_NE(seen.find("\rkoch-render: 100%"), std::string::npos) << seen;
    EXPECT_EQ(seen.substr(seen.rfind('%') + 1), "\r                 \r") << "line not cleared";
    const run_result piped = run_render(args);
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "");
}

}  // namespace
