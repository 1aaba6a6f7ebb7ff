// Where koch-render's data goes, all or nothing: a file, or standard
// output when the name is "-".
//
// A file is written into an unnamed temporary file (O_TMPFILE) in the
// target's folder, linked in place only once complete, so that even a
// killed run leaves nothing; where the file system has no unnamed files,
// into a hidden temporary ".NAME.XXXXXX" that is renamed onto the target,
// and removed on failure or on SIGINT, SIGTERM and SIGHUP. A symbolic
// link is written through to its target; an existing file keeps its
// permission bits; a file that the user may not write is not replaced.
// A device or a named pipe is written into directly. Standard output gets
// the data once complete, from an unnamed spool.
//
// Errors: throws a failure (failure.h).
#pragma once

#include <fstream>
#include <string>

// True for "-", the name of standard output.
bool names_stdout(const std::string& target);

// "'NAME'", or "standard output" for "-": how messages name the output.
std::string output_name(const std::string& target);

// Throws the I/O failure "cannot write 'T': is a folder" when `target`
// ends in '/' or is a folder (after symbolic links).
void refuse_folder(const std::string& target);

// Opens `path` for text written through a stream, and closes it once
// written; each throws the I/O failure that stopped it, named by the
// system's error.
void open_text(std::ofstream& out, const std::string& path);
void close_text(std::ofstream& out);

class output_file {
public:
    // Checks the target and opens the temporary; throws a failure if it
    // cannot. `binary`: refuse standard output when it is a terminal.
    explicit output_file(const std::string& target, bool binary = true);
    ~output_file();  // drops the data unless committed
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;

    // The path to write the data to: the temporary by name, or through
    // /proc/self/fd when it has none. A writer opens it, truncating.
    const std::string& temp() const { return temp_; }

    // Puts the data in place (or on standard output); throws an I/O failure.
    void commit();

private:
    void open_temporary(const std::string& folder);
    void link_in_place();
    void copy_to_stdout();

    std::string target_;   // as given, for messages
    std::string path_;     // the file to write: target_ with its links followed;
                           //   empty for standard output
    std::string temp_;     // see temp(); empty once committed
    bool named_ = false;   // temp_ is a real name, to remove if not committed
    bool direct_ = false;  // a device or a pipe: temp_ is the target itself
    int fd_ = -1;          // the temporary, open
};
