#pragma once
// The save store's file on the disk, in plain POSIX and std::filesystem terms: what may sit at its
// place, the folders a store needs, moving a damaged file aside under a name that is free together
// with the companions SQLite keeps beside it, and taking back what a refused opening made.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class SaveStoreFile {
public:
    // Files SQLite keeps beside a database; they belong to it and move with it.
    static constexpr std::array<std::string_view, 3> CompanionSuffixes = {"-journal", "-wal", "-shm"};

    static std::string Quoted(const std::filesystem::path& path);
    // Something is there, be it a dangling link.
    static bool Taken(const std::filesystem::path& path);
    static std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix);
    // Empty when the place and its companions hold regular files or nothing; otherwise why not. A
    // device would be renamed or written, a pipe would block a read for ever: nothing opens them.
    static std::string RegularOrAbsent(const std::filesystem::path& file);
    // Creates the folders leading to `file`; empty when a store can be read and written there,
    // otherwise why not.
    static std::string Usable(const std::filesystem::path& file);
    // NAME.damaged-<UTC time>, with a counter when that or a companion of it is taken.
    static std::filesystem::path FreeDamagedName(const std::filesystem::path& file);
    // Renames the file and its companions; those moved before a failure are moved back.
    static bool MoveAside(const std::filesystem::path& file, const std::filesystem::path& target,
                          std::string* reason);

    // Takes back what a refused opening made, so that it leaves the disk as it found it: a file and
    // folders it created, a damaged file it moved aside.
    class Trail {
    public:
        explicit Trail(const std::filesystem::path& file);
        void MovedAside(const std::filesystem::path& target);
        void Undo() const;

    private:
        std::filesystem::path _file;
        bool _existed;
        std::vector<std::filesystem::path> _folders; // made for the store, the deepest last
        std::filesystem::path _movedTo;
    };

private:
    // The folders leading to `file` that do not exist yet, the deepest last.
    static std::vector<std::filesystem::path> MissingFolders(const std::filesystem::path& file);
};

} // namespace Platform
