#include "render_support.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>


extern char** environ;

picture read_png(const std::string& path, int width, int height)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return {};
    }
    EXPECT_EQ(image.width, unsigned(width));
    EXPECT_EQ(image.height, unsigned(height));
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        ADD_FAILURE() << path << ": " << image.message;
        return {};
    }
    picture pic(rgb.size() / 3);
    long other = 0;
    for (std::size_t i = 0; i < pic.size(); ++i) {
        const unsigned char* p = &rgb[3 * i];
        pic[i] = p[0] == 255 && p[1] == 255 && p[2] == 0;
        other += !pic[i] && !(p[0] == 0 && p[1] == 0 && p[2] == 0);
    }
    EXPECT_EQ(other, 0) << path << ": pixels neither yellow nor black";
    return pic;
}

std::pair<int, int> png_size(const std::string& path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return {0, 0};
    }
    png_image_free(&image);
    return {static_cast<int>(image.width), static_cast<int>(image.height)};
}

gif_contents read_gif(const std::string& path)
{
    gif_contents out;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) {
        ADD_FAILURE() << path << ": " << GifErrorString(error);
        return out;
    }
    if (DGifSlurp(gif) == GIF_ERROR) {
        ADD_FAILURE() << path << ": " << GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return out;
    }
    EXPECT_EQ(gif->SWidth, picture_width);
    EXPECT_EQ(gif->SHeight, picture_height);
    const ColorMapObject* palette = gif->SColorMap;
    EXPECT_TRUE(palette && palette->ColorCount == 2);
    for (int f = 0; f < gif->ImageCount; ++f) {
        const SavedImage& image = gif->SavedImages[f];
        EXPECT_EQ(image.ImageDesc.Width, picture_width) << "frame " << f;
        EXPECT_EQ(image.ImageDesc.Height, picture_height) << "frame " << f;
        picture pic(picture_width * picture_height);
        long other = 0;
        for (std::size_t i = 0; palette && i < pic.size(); ++i) {
            const GifColorType c = palette->Colors[image.RasterBits[i]];
            pic[i] = c.Red == 255 && c.Green == 255 && c.Blue == 0;
            other += !pic[i] && !(c.Red == 0 && c.Green == 0 && c.Blue == 0);
        }
        EXPECT_EQ(other, 0) << "frame " << f << ": pixels neither yellow nor black";
        out.frames.push_back(std::move(pic));
        GraphicsControlBlock control;
        out.delays.push_back(DGifSavedExtensionToGCB(gif, f, &control) == GIF_OK ? control.DelayTime : -1);
        for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& app = image.ExtensionBlocks[e];
            const ExtensionBlock& sub = image.ExtensionBlocks[e + 1];
            if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
                std::memcmp(app.Bytes, "NETSCAPE2.0", 11) == 0 && sub.ByteCount == 3 &&
                sub.Bytes[0] == 1 && sub.Bytes[1] == 0 && sub.Bytes[2] == 0)
                out.loops = true;
        }
    }
    DGifCloseFile(gif, &error);
    return out;
}

std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string describe_difference(const picture& got, const picture& want)
{
    if (got.size() != want.size())
        return "sizes differ";
    std::ostringstream out;
    long extra = 0, missing = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] == want[i])
            continue;
        long& n = got[i] ? extra : missing;
        if (n++ < 3)
            out << (got[i] ? " extra " : " missing ") << i % picture_width << ',' << i / picture_width;
    }
    return std::to_string(extra) + " extra, " + std::to_string(missing) + " missing:" + out.str();
}

run_result run_command(const std::vector<std::string>& argv, uid_t uid, gid_t gid, long file_size_limit,
                       long address_space_limit)
{
    scratch_dir capture;
    const std::string out_path = capture / "stdout", err_path = capture / "stderr";
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "WAYLAND_DISPLAY=", 16) != 0)
            env_text.emplace_back(*e);
    std::vector<char*> env;
    for (std::string& e : env_text)
        env.push_back(e.data());
    env.push_back(nullptr);

    // Forked rather than spawned, to change user or limits in between;
    // the child calls only async-signal-safe functions.
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0)
            _exit(126);
        if (uid != same_user && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
            _exit(126);
        if (file_size_limit >= 0) {
            const rlimit limit{rlim_t(file_size_limit), rlim_t(file_size_limit)};
            // Ignored, SIGXFSZ lets the write that crosses the limit fail
            // with EFBIG; the disposition survives exec.
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0 || sigaction(SIGXFSZ, &ignore, nullptr) != 0)
                _exit(126);
        }
        if (address_space_limit >= 0) {
            const rlimit limit{rlim_t(address_space_limit), rlim_t(address_space_limit)};
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(126);
        }
        execvpe(args[0], args.data(), env.data());
        _exit(127);
    }
    run_result result;
    int wstatus = 0;
    if (pid < 0 || waitpid(pid, &wstatus, 0) != pid)
        ADD_FAILURE() << "cannot run " << argv[0];
    else
        result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    result.out = read_text(out_path);
    result.err = read_text(err_path);
    return result;
}

run_result run_render(const std::vector<std::string>& args, long file_size_limit)
{
    std::vector<std::string> argv{KOCH_RENDER};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_command(argv, same_user, 0, file_size_limit);
}

run_result run_render_within(const std::vector<std::string>& args, long address_space_limit)
{
    std::vector<std::string> argv{KOCH_RENDER};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_command(argv, same_user, 0, -1, address_space_limit);
}

scratch_dir::scratch_dir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "koch-render-test.XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        ADD_FAILURE() << "mkdtemp failed";
    path = pattern;
}

scratch_dir::~scratch_dir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::vector<std::string> scratch_dir::names() const
{
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        out.push_back(entry.path().filename().string());
    return out;
}
