#include "render/output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include "render/failure.h"

namespace {

// The temporary in the making, for the signal handler: a plain array,
// since the handler may only call async-signal-safe functions.
char pending[4096];

void remove_pending_and_die(int sig)
{
    if (pending[0])
        unlink(pending);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void io_failure(const std::string& target, int error)
{
    throw failure{status_io, "cannot write '" + target + "': " + std::strerror(error)};
}

}  // namespace

output_file::output_file(const std::string& target) : target_(target)
{
    std::string pattern = folder_of(target) + "/." + name_of(target) + ".XXXXXX";
    if (pattern.size() >= sizeof pending)
        io_failure(target, ENAMETOOLONG);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0)
        io_failure(target, errno);
    temp_ = name.data();
    std::strcpy(pending, temp_.c_str());
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        std::signal(sig, remove_pending_and_die);
    // mkstemp makes the file private; give it the mode a new file gets.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
}

output_file::~output_file()
{
    if (!temp_.empty())
        unlink(temp_.c_str());
    pending[0] = '\0';
}

void output_file::commit()
{
    if (std::rename(temp_.c_str(), target_.c_str()) != 0)
        io_failure(target_, errno);
    pending[0] = '\0';
    temp_.clear();
}
