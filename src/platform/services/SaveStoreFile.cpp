/*
 * Prepares the place on disk for a save store and clears a damaged one out of the way.
 * RegularOrAbsent only looks, while Usable creates folders and MoveAside renames files, so a
 * caller that may have to back out needs a Trail built before either runs. The Trail notes what
 * was there at that moment, is told of a move through MovedAside, and works from those notes in
 * Undo. Failures come back as text for the caller, with an empty string or true meaning success;
 * the clean-up steps ignore theirs.
 */
#include "platform/services/SaveStoreFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace Platform {

std::string SaveStoreFile::Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

namespace {

// Counts whole seconds, so two calls within the same second give the same text; the counter in
// FreeDamagedName tells such names apart.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text.data(), length);
}

} // namespace

// symlink_status looks at a link itself and not at its target, which is why a dangling link
// counts. A place that cannot be examined has no known status and comes out as not taken.
bool SaveStoreFile::Taken(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

std::filesystem::path SaveStoreFile::WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    // The += operator appends without a separator, so "save.db" and "-wal" give "save.db-wal"; /=
    // would make a path inside a folder.
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

std::filesystem::path SaveStoreFile::FreeDamagedName(const std::filesystem::path& file) {
    const std::filesystem::path base = WithSuffix(file, ".damaged-" + UtcStamp());
    auto free = [](const std::filesystem::path& candidate) {
        if (Taken(candidate)) {
            return false;
        }
        // A POSIX rename replaces a file already at its target, so a name is free only when the
        // companions moved with it cannot land on anything either.
        for (std::string_view suffix : CompanionSuffixes) {
            if (Taken(WithSuffix(candidate, suffix))) {
                return false;
            }
        }
        return true;
    };
    std::filesystem::path candidate = base;
    for (int counter = 1; !free(candidate); ++counter) {
        // Built from `base` each time, so the names run base, base-1, base-2 and the counters do
        // not pile up.
        candidate = WithSuffix(base, "-" + std::to_string(counter));
    }
    return candidate;
}

// Moves the file first, then each companion that exists, noting which went. `reason` is written on
// failure only and must not be null.
bool SaveStoreFile::MoveAside(const std::filesystem::path& file, const std::filesystem::path& target,
                              std::string* reason) {
    std::vector<std::string_view> moved;
    std::error_code failure;
    std::filesystem::rename(file, target, failure);
    if (failure) {
        *reason = "cannot move " + Quoted(file) + " aside to " + Quoted(target) + ": " + failure.message();
        return false;
    }
    // A journal left behind would be applied to, or deleted by, the fresh store.
    for (std::string_view suffix : CompanionSuffixes) {
        const std::filesystem::path companion = WithSuffix(file, suffix);
        // Renaming a companion that is not there would report an error and undo a good move.
        if (!Taken(companion)) {
            continue;
        }
        std::filesystem::rename(companion, WithSuffix(target, suffix), failure);
        if (failure) {
            *reason = "cannot move " + Quoted(companion) + " aside: " + failure.message();
            // A separate error code keeps the way back from disturbing the first failure, whose
            // text is already in `reason`. The main file goes back last.
            std::error_code ignored;
            for (std::string_view back : moved) {
                std::filesystem::rename(WithSuffix(target, back), WithSuffix(file, back), ignored);
            }
            std::filesystem::rename(target, file, ignored);
            return false;
        }
        moved.push_back(suffix);
    }
    return true;
}

std::string SaveStoreFile::RegularOrAbsent(const std::filesystem::path& file) {
    // status follows links: a link to a regular file passes and a dangling one counts as absent.
    auto check = [](const std::filesystem::path& path, const std::string& name) -> std::string {
        std::error_code failure;
        const std::filesystem::file_status status = std::filesystem::status(path, failure);
        // Tested before `failure`, because the library may set the error code for a missing path
        // as well, and a missing path is a good answer here.
        if (status.type() == std::filesystem::file_type::not_found) {
            return {};
        }
        if (failure) {
            return "cannot tell what " + name + " is: " + failure.message();
        }
        if (status.type() != std::filesystem::file_type::regular) {
            return name + " is not a regular file";
        }
        return {};
    };
    std::string reason = check(file, "it");
    for (std::string_view suffix : CompanionSuffixes) {
        // The first reason found is kept and the places after it are not examined.
        if (reason.empty()) {
            const std::filesystem::path companion = WithSuffix(file, suffix);
            reason = check(companion, Quoted(companion));
        }
    }
    return reason;
}

std::vector<std::filesystem::path> SaveStoreFile::MissingFolders(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path folder = file.parent_path(); !folder.empty() && !Taken(folder);
         folder = folder.parent_path()) {
        missing.insert(missing.begin(), folder);
        // The root is its own parent, so without this stop the climb could repeat there for ever.
        if (folder == folder.parent_path()) {
            break;
        }
    }
    return missing;
}

std::string SaveStoreFile::Usable(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code failure;
        std::filesystem::create_directories(folder, failure);
        if (failure) {
            return "cannot create the folder " + Quoted(folder) + ": " + failure.message();
        }
    } else {
        // A bare file name has no parent path; its folder is the current one.
        folder = ".";
    }
    // Adding an entry to a folder takes both write and search permission, and SQLite has to create
    // its journal beside the file.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return "cannot write in the folder " + Quoted(folder) + ": " + std::strerror(errno);
    }
    std::error_code ignored;
    // A file that does not exist yet passes, since the folder check already covers creating it.
    if (std::filesystem::exists(file, ignored) && ::access(file.c_str(), R_OK | W_OK) != 0) {
        return "cannot read and write the file: " + std::string(std::strerror(errno));
    }
    return {};
}

// Has to be built before Usable runs: once the folders are created, MissingFolders finds none of
// them missing and Undo would leave them behind.
SaveStoreFile::Trail::Trail(const std::filesystem::path& file)
    : _file(file), _existed(Taken(file)), _folders(MissingFolders(file)) {
}

// Only notes the move, which the caller makes. From then on Undo treats whatever sits at the
// original place as the fresh store and deletes it.
void SaveStoreFile::Trail::MovedAside(const std::filesystem::path& target) {
    _movedTo = target;
}

void SaveStoreFile::Trail::Undo() const {
    std::error_code ignored;
    // What sits at the place is removed only if the opening made it: nothing was there before, or
    // the old file was moved away. An existing file that was never moved is left alone.
    if (!_existed || !_movedTo.empty()) {
        for (std::string_view suffix : CompanionSuffixes) {
            std::filesystem::remove(WithSuffix(_file, suffix), ignored);
        }
        std::filesystem::remove(_file, ignored);
    }
    // Runs after the removal above, so that a journal of the fresh store cannot end up beside the
    // restored file.
    if (!_movedTo.empty()) {
        std::filesystem::rename(_movedTo, _file, ignored);
        for (std::string_view suffix : CompanionSuffixes) {
            if (Taken(WithSuffix(_movedTo, suffix))) {
                std::filesystem::rename(WithSuffix(_movedTo, suffix), WithSuffix(_file, suffix), ignored);
            }
        }
    }
    // Deepest first, so each folder has lost its subfolder by the time its own turn comes.
    for (auto folder = _folders.rbegin(); folder != _folders.rend(); ++folder) {
        std::filesystem::remove(*folder, ignored); // only when empty
    }
}

} // namespace Platform
