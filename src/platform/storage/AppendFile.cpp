/*
 * Appends text through a file descriptor opened in the application storage folder. open() checks
 * the name and makes sure the folder exists before touching the file, and the object it returns
 * owns the descriptor until the destructor closes it. write() passes text straight to that
 * descriptor.
 */
#include "platform/storage/AppendFile.h"

#include "platform/core/PlatformLog.h"
#include "platform/storage/StorageFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool AppendFile::isValidName(std::string_view fileName) {
    if (fileName.empty() || fileName.size() > 255) return false;
    // Refused anywhere in the name, not just as the whole of it, so "a..txt" fails as well as
    // "..".
    if (fileName.find("..") != std::string_view::npos) return false;
    if (fileName == ".") return false;
    for (char c : fileName)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

std::unique_ptr<AppendFile> AppendFile::open(const std::string& fileName) {
    if (!isValidName(fileName)) {
        PlatformLog::warning("Refused to open \"" + fileName + "\" in application storage: not a plain file name");
        return nullptr;
    }
    if (!StorageFolder::ensureExists()) return nullptr;
    auto path = StorageFolder::path() / fileName;
    // O_NOFOLLOW: a symbolic link planted under the name is not followed out of the folder.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        PlatformLog::warning("Cannot open " + path.string() + " for appending");
        return nullptr;
    }
    return std::unique_ptr<AppendFile>(new AppendFile(fd, std::move(path)));
}

bool AppendFile::write(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the text: if 4 of 10 bytes went out, the loop goes on with
        // the other 6.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

AppendFile::~AppendFile() { ::close(fd_); }

}  // namespace platform
