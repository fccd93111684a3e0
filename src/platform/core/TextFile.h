#pragma once
// Reads a whole file that a person named, without trusting it to be small or even a file: a FIFO
// that nobody writes, /dev/zero or a folder must give a clear refusal, never a hang or an exhausted
// memory. Records are read only from regular files; a script may also come from a pipe or standard
// input. Either way no more than `maxBytes` are taken.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace Platform {

class TextFile {
public:
    enum class Kind {
        RegularOnly, // a device, FIFO or socket is refused before it is opened
        AnyReadable, // pipes and terminals too; "-" is standard input
    };

    struct Result {
        std::optional<std::string> text;
        std::string error; // why there is none: "is not a regular file", "is larger than 1 MB", ...
    };

    static Result Read(const std::filesystem::path& path, size_t maxBytes, Kind kind);
};

} // namespace Platform
