/*
 * Reads a whole file, or standard input for "-", into a string, and gives either the text or a
 * reason for failing. The kind of file is checked by path before opening and again on the open
 * descriptor, whose answer cannot change with the path. Text read before an error is dropped.
 */
#include "platform/core/TextFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

// Whole megabytes are named as such: 2097152 gives "2 MB", 1500 gives "1500 bytes".
std::string SizeText(size_t bytes) {
    constexpr size_t Mega = 1024 * 1024;
    return bytes % Mega == 0 ? std::to_string(bytes / Mega) + " MB" : std::to_string(bytes) + " bytes";
}

class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        // Standard input, output and error stay open for the rest of the program; a failed open's
        // -1 is skipped too.
        if (_fd > STDERR_FILENO) {
            ::close(_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _fd; }

private:
    int _fd;
};

} // namespace

TextFile::Result TextFile::Read(const std::filesystem::path& path, size_t maxBytes, Kind kind) {
    const bool standardInput = kind == Kind::AnyReadable && path == "-";
    struct stat info {};
    if (!standardInput && kind == Kind::RegularOnly) {
        // Before opening: opening a FIFO waits for a writer that may never come.
        if (::stat(path.c_str(), &info) != 0) {
            return {std::nullopt, Reason(errno)};
        }
        if (!S_ISREG(info.st_mode)) {
            return {std::nullopt, S_ISDIR(info.st_mode) ? "is a folder" : "is not a regular file"};
        }
    }
    // O_NONBLOCK keeps the open from waiting if a FIFO took the path after the check.
    int fd = standardInput
                 ? STDIN_FILENO
                 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (kind == Kind::RegularOnly ? O_NONBLOCK : 0));
    if (fd < 0) {
        return {std::nullopt, Reason(errno)};
    }
    Descriptor file(fd);
    if (::fstat(file.Get(), &info) != 0) {
        return {std::nullopt, Reason(errno)};
    }
    if (S_ISDIR(info.st_mode)) {
        return {std::nullopt, "is a folder"};
    }
    if (kind == Kind::RegularOnly && !S_ISREG(info.st_mode)) {
        return {std::nullopt, "is not a regular file"}; // swapped in since the first look
    }
    std::string text;
    char buffer[64 * 1024];
    while (true) {
        ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return {std::nullopt, Reason(errno)};
        }
        if (got == 0) {
            break;
        }
        // Counts the bytes really read, since a pipe has no size to ask for. Exactly maxBytes
        // still passes.
        if (text.size() + static_cast<size_t>(got) > maxBytes) {
            return {std::nullopt, "is larger than " + SizeText(maxBytes)};
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    return {std::move(text), {}};
}

} // namespace Platform
