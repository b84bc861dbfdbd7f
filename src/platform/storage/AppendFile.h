#pragma once
// A file directly in the application storage folder, opened for appending (the log file
// "log.txt"). Each write goes to the end of the file at once, with no buffer waiting for
// a flush. Only plain file names are accepted: no path separators, no "..".
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class AppendFile {
public:
    // nullptr (logged) when the name is refused or the file cannot be opened.
    static std::unique_ptr<AppendFile> open(const std::string& fileName);
    static bool isValidName(std::string_view fileName);

    bool write(std::string_view text);   // false when the write failed; the text is then lost
    const std::filesystem::path& path() const { return path_; }

    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

private:
    AppendFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}

    int fd_;
    std::filesystem::path path_;
};

}  // namespace platform
