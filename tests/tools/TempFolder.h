/*
 * Makes an empty directory under the system's temporary path, hands out paths inside it, and
 * deletes the tree on destruction, so those paths are good only while the object lives.
 */
#pragma once
// A folder of its own for a test's files, removed with everything in it when the test ends.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace ToolsTest {

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        // The process id keeps test processes running at once apart, the counter the objects
        // within one: the first ends in "-0", the next in "-1".
        _path = std::filesystem::temp_directory_path() /
                ("fuse-rally-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids get reused, so a killed run may have left a folder of this name.
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        // With an error code, a failed removal doesn't throw, which in a destructor would end the
        // program.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would share the path, and whichever died first would delete the other's folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(std::string_view name) const { return _path / name; }

    std::filesystem::path Write(std::string_view name, std::string_view text) const {
        std::filesystem::path file = _path / name;
        // A name such as "a/b.txt" needs "a" first, as the stream creates no directories.
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is flushed before
        // the path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    std::filesystem::path _path;
};

} // namespace ToolsTest
