// Writing a file all or nothing: the data goes to a temporary file in
// the target's folder, which is renamed onto the target once complete
// and removed if anything fails, or if the program is interrupted.
#pragma once

#include <string>

class output_file {
public:
    // Creates the temporary; throws an I/O failure if it cannot.
    explicit output_file(const std::string& target);
    ~output_file();  // removes the temporary unless committed
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;

    const std::string& temp() const { return temp_; }

    // Renames the temporary onto the target; throws an I/O failure.
    void commit();

private:
    std::string target_;
    std::string temp_;  // empty once committed
};
