#include "render/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "render/failure.h"

namespace {

// The named temporary in the making, for the signal handler: a plain
// array, since the handler may only call async-signal-safe functions.
char pending[4096];

void remove_pending_and_die(int sig)
{
    if (pending[0])
        unlink(pending);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

[[noreturn]] void io_failure(const std::string& target, int error)
{
    throw failure{status_io, "cannot write " + output_name(target) + ": " + std::strerror(error)};
}

// Makes `name` the file to remove if the program is interrupted.
void set_pending(const std::string& target, const std::string& name)
{
    if (name.size() >= sizeof pending)
        io_failure(target, ENAMETOOLONG);
    std::strcpy(pending, name.c_str());
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        std::signal(sig, remove_pending_and_die);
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

// The file that `target` ends at through its symbolic links, if any;
// it need not exist.
std::string follow_links(const std::string& target)
{
    std::string path = target;
    for (int hops = 0; hops < 40; ++hops) {  // as the kernel's own limit
        char link[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), link, sizeof link);
        if (n < 0)
            return path;  // not a link: the file itself, or nothing yet
        if (n == sizeof link)
            io_failure(target, ENAMETOOLONG);
        const std::string to(link, n);
        path = to[0] == '/' ? to : folder_of(path) + "/" + to;
    }
    io_failure(target, ELOOP);
}

// An existing file is replaced only if the user may write it, as cp
// would write into it; the rename alone would need only the folder.
void refuse_unwritable(const std::string& target, const std::string& path)
{
    if (faccessat(AT_FDCWD, path.c_str(), F_OK, AT_EACCESS) != 0 ||
        faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0)
        return;
    if (errno == EACCES)
        throw failure{status_io, "cannot replace " + output_name(target) + ": it is not writable for you"};
    io_failure(target, errno);
}

// Whether the character device at `path` is a terminal; opening it
// neither makes it the controlling terminal nor waits for a modem.
bool is_terminal(const std::string& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;  // the write itself will say why
    const bool tty = isatty(fd) != 0;
    close(fd);
    return tty;
}

// The failure of making the temporary in `folder`: a folder that the
// user may not add files to is named, as the target file itself may be
// writable.
[[noreturn]] void folder_failure(const std::string& target, const std::string& folder, int error)
{
    if (error == EACCES || error == EPERM || error == EROFS)
        throw failure{status_io, "cannot write " + output_name(target) + ": cannot make a file in " +
                                     (names_stdout(target) ? "the folder '" : "its folder '") + folder + "' (" +
                                     std::strerror(error) + ")"};
    io_failure(target, error);
}

mode_t new_file_mode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string random_suffix()
{
    const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::string suffix;
    for (int i = 0; i < 6; ++i)
        suffix += letters[random() % (sizeof letters - 1)];
    return suffix;
}

}  // namespace

// The stream sets errno where its open, write or close fails and keeps
// it: a failed stream makes no further calls.
void open_text(std::ofstream& out, const std::string& path)
{
    errno = 0;
    out.open(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw failure{status_io, errno ? std::strerror(errno) : "cannot open the file"};
}

void close_text(std::ofstream& out)
{
    out.close();
    if (!out)
        throw failure{status_io, errno ? std::strerror(errno) : "writing failed"};
}

bool names_stdout(const std::string& target)
{
    return target == "-";
}

std::string output_name(const std::string& target)
{
    return names_stdout(target) ? "standard output" : "'" + target + "'";
}

void refuse_folder(const std::string& target)
{
    struct stat st;
    if (!target.empty() && (target.back() == '/' || (stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))))
        throw failure{status_io, "cannot write " + output_name(target) + ": is a folder"};
}

output_file::output_file(const std::string& target, bool binary) : target_(target)
{
    if (names_stdout(target)) {
        if (binary && isatty(STDOUT_FILENO))
            throw failure{status_usage, "standard output is a terminal, which binary data would garble: "
                                        "redirect it, or give -o FILE"};
        const char* tmp = std::getenv("TMPDIR");
        open_temporary(tmp && *tmp ? tmp : "/tmp");
        return;
    }
    refuse_folder(target);
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // A device or a pipe (/dev/null, a FIFO, /dev/stdout on a pipe) is
        // written into, as cp writes into it; a rename would replace it.
        // A terminal by name gets no binary data, as standard output on
        // one gets none.
        if (binary && S_ISCHR(st.st_mode) && is_terminal(target))
            throw failure{status_usage, output_name(target) + " is a terminal, which binary data would garble: "
                                                              "name a file"};
        refuse_unwritable(target, target);
        temp_ = target;
        direct_ = true;
        return;
    }
    path_ = follow_links(target);
    refuse_unwritable(target, path_);
    open_temporary(folder_of(path_));
}

// The writers reopen the unnamed file through /proc, and it is linked
// in from there; without /proc it takes the named way.
void output_file::open_temporary(const std::string& folder)
{
    if (access("/proc/self/fd", X_OK) == 0) {
        fd_ = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            temp_ = "/proc/self/fd/" + std::to_string(fd_);
            return;
        }
        // These three say that the file system or kernel has no unnamed
        // files; any other error is the folder's own.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            folder_failure(target_, folder, errno);
    }
    std::string name = folder + "/." + (path_.empty() ? "koch-render" : name_of(path_)) + ".XXXXXX";
    if (name.size() >= sizeof pending)
        io_failure(target_, ENAMETOOLONG);
    fd_ = mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0)
        folder_failure(target_, folder, errno);
    temp_ = name;
    named_ = true;
    set_pending(target_, name);
}

output_file::~output_file()
{
    if (named_)
        unlink(temp_.c_str());
    pending[0] = '\0';
    if (fd_ >= 0)
        close(fd_);
}

void output_file::commit()
{
    if (direct_) {
        // the writer wrote it in place
    } else if (path_.empty()) {
        copy_to_stdout();
        if (named_)
            unlink(temp_.c_str());
    } else {
        // An existing file keeps its permission bits, and its owner where
        // that may be given; a new one gets what open() would give it.
        struct stat old;
        const bool replacing = stat(path_.c_str(), &old) == 0;
        if (replacing && fchown(fd_, old.st_uid, old.st_gid) != 0) {
            // Only root may give a file away: the new file stays the user's.
        }
        if (fchmod(fd_, replacing ? old.st_mode & 07777 : new_file_mode()) != 0)
            io_failure(target_, errno);
        if (!named_)
            link_in_place();
        else if (std::rename(temp_.c_str(), path_.c_str()) != 0)
            io_failure(target_, errno);
    }
    pending[0] = '\0';
    named_ = false;
    temp_.clear();
}

// A new file appears complete in one step. An existing one is replaced
// by a rename, from a hidden name that the data has for that instant.
void output_file::link_in_place()
{
    if (linkat(AT_FDCWD, temp_.c_str(), AT_FDCWD, path_.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return;
    if (errno != EEXIST)
        io_failure(target_, errno);
    std::string name;
    for (int tries = 0;; ++tries) {
        name = folder_of(path_) + "/." + name_of(path_) + "." + random_suffix();
        set_pending(target_, name);
        if (linkat(AT_FDCWD, temp_.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            break;
        pending[0] = '\0';
        if (errno != EEXIST || tries == 100)
            io_failure(target_, errno);
    }
    if (std::rename(name.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        unlink(name.c_str());
        io_failure(target_, error);
    }
}

void output_file::copy_to_stdout()
{
    if (lseek(fd_, 0, SEEK_SET) != 0)
        io_failure(target_, errno);
    char buffer[1 << 16];
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            io_failure(target_, errno);
        for (ssize_t done = 0; done < n;) {
            const ssize_t put = write(STDOUT_FILENO, buffer + done, n - done);
            if (put < 0 && errno != EINTR)
                io_failure(target_, errno);
            done += put > 0 ? put : 0;
        }
    }
}
