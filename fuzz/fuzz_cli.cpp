// koch-render's command line as a whole: the input is an argument
// vector, one argument per line, run in-process as the program would
// run it, with the output written into a scratch folder.
#include <getopt.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

int koch_render_main(int argc, char** argv);

namespace {

constexpr std::size_t args_max = 64;  // more only repeats what fewer try
std::filesystem::path scratch;        // the working folder of every run
std::filesystem::path home;           // libFuzzer's own, for its corpus and findings

void remove_scratch() { std::filesystem::remove_all(scratch); }

// Views (--size, --center, --zoom, --zoom-to, --frames, -d pixel) are
// left to fuzz_view: one frame of a view job may take 400 million parts
// by design, far beyond a second. getopt_long takes any unambiguous
// prefix of a long option, "--c" for --center.
bool starts_a_view(const std::string& arg)
{
    if (arg.size() >= 5 && arg.compare(arg.size() - 5, 5, "pixel") == 0)
        return true;
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0)
        return false;
    const std::string name = arg.substr(2, arg.find('=') == std::string::npos ? std::string::npos : arg.find('=') - 2);
    for (const std::string view : {"size", "center", "zoom", "zoom-to", "frames"})
        if (view.compare(0, name.size(), name) == 0)
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char name[] = "/tmp/koch-fuzz-cli-XXXXXX";
    if (!mkdtemp(name))
        std::abort();
    scratch = name;
    home = std::filesystem::current_path();
    std::atexit(remove_scratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> args{"koch-render"};
    std::string arg;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        // Output names stay inside the scratch folder; a NUL cannot be
        // part of an argument.
        if (c == '/' || c == '\0')
            return -1;
        if (c == '\n') {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += c;
        }
    }
    if (!arg.empty())
        args.push_back(arg);
    if (args.size() > args_max)
        return -1;
    for (const std::string& a : args)
        if (starts_a_view(a))
            return -1;

    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    optind = 0;  // getopt starts afresh, as in a new process
    std::filesystem::current_path(scratch);
    const int status = koch_render_main(static_cast<int>(args.size()), argv.data());
    std::filesystem::current_path(home);
    if (status != 0 && status != 1 && status != 2)
        std::abort();  // only these three statuses exist
    for (const auto& entry : std::filesystem::directory_iterator(scratch))
        std::filesystem::remove_all(entry.path());
    return 0;
}
