// The windowed commands as a person runs them: the picture they write, and the one line they say
// when there is no display or the GL is too old.

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct CommandRun {
    int status = -1;
    std::string errors; // what went to stderr
};

// Runs the command through the shell with stdout dropped, so only stderr is read.
CommandRun Command(const std::string& environment, const std::string& arguments) {
    std::string line = environment + " " FUSE_RALLY_BINARY " " + arguments + " 2>&1 >/dev/null";
    CommandRun run;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) {
        return run;
    }
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        run.errors += buffer.data();
    }
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Width and height from a PNG's header chunk.
bool PngSize(const std::string& path, uint32_t& width, uint32_t& height) {
    std::ifstream file(path, std::ios::binary);
    std::array<unsigned char, 24> head{};
    if (!file.read(reinterpret_cast<char*>(head.data()), head.size())) {
        return false;
    }
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(std::begin(signature), std::end(signature), head.begin())) {
        return false;
    }
    auto word = [&](size_t at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 |
               head[at + 3];
    };
    width = word(16);
    height = word(20);
    return true;
}

class WindowedCommand : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() /
            ("fuse-rally-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string Out(const char* name) const { return (folder / name).string(); }

    std::filesystem::path folder;
};

TEST_F(WindowedCommand, AScreenshotIsAPictureOfTheSizeAskedFor) {
    struct Case {
        const char* flags;
        uint32_t width;
        uint32_t height;
    };
    const Case cases[] = {{"--size 270x480", 270, 480}, {"--size 400x300 --gles", 400, 300}, {"", 540, 960}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        std::string out = Out("shot.png");
        std::filesystem::remove(out);
        CommandRun run =
            Command("", std::string("screenshot --demo --frames 3 --out ") + out + " " + c.flags);
        ASSERT_EQ(run.status, 0) << run.errors;
        uint32_t width = 0;
        uint32_t height = 0;
        ASSERT_TRUE(PngSize(out, width, height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST_F(WindowedCommand, AnIconScreenshotIsAPictureAndLeavesTheSaveAlone) {
    std::string out = Out("icon.png");
    std::string save = Out("save.db");
    CommandRun run =
        Command("", "screenshot --icon --frames 3 --size 270x480 --save " + save + " --out " + out);
    ASSERT_EQ(run.status, 0) << run.errors;
    uint32_t width = 0;
    uint32_t height = 0;
    ASSERT_TRUE(PngSize(out, width, height));
    EXPECT_EQ(width, 270u);
    EXPECT_EQ(height, 480u);
    EXPECT_FALSE(std::filesystem::exists(save)) << "the icon's stage has no saved record";
}

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Four seconds of the autopilot's play: the first rally, a knock-out, the explosion's particles and
// the ragdoll in the air, the crowd of that run. One seed, one picture, byte for byte; another seed,
// another crowd and another rally.
TEST_F(WindowedCommand, ASeededScreenshotRepeatsExactly) {
    auto shoot = [&](const char* name, int seed) {
        std::string out = Out(name);
        CommandRun run =
            Command("", "screenshot --frames 240 --size 270x480 --autopilot 0.8 --seed " +
                            std::to_string(seed) + " --reset-mode all-but-level --debug-level 2" +
                            " --save " + Out((std::string(name) + ".db").c_str()) + " --out " + out);
        EXPECT_EQ(run.status, 0) << run.errors;
        return FileBytes(out);
    };
    const std::string first = shoot("first.png", 7);
    const std::string again = shoot("again.png", 7);
    const std::string other = shoot("other.png", 8);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == again) << "two runs of seed 7 drew different pictures";
    EXPECT_FALSE(first == other) << "the seed changed nothing";
}

TEST_F(WindowedCommand, RefusalsAreOneLineAndExitTwo) {
    struct Case {
        const char* environment;
        const char* arguments;
        const char* says;
    };
    const Case cases[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "screenshot --demo --out OUT", "xvfb-run"},
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "play", "no display was found"},
        {"env MESA_GL_VERSION_OVERRIDE=3.0", "screenshot --demo --out OUT", "OpenGL 3.0"},
        {"", "screenshot --demo --size wide --out OUT", "--size"},
        {"", "screenshot --demo", "--out"},
        {"", "screenshot --demo --out /nonexistent-folder/shot.png", "/nonexistent-folder/shot.png"},
        {"", "screenshot --demo --icon --out OUT", "--icon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + " " + c.arguments);
        std::string out = Out("refused.png");
        std::string arguments = c.arguments;
        if (auto at = arguments.find("OUT"); at != std::string::npos) {
            arguments.replace(at, 3, out);
        }
        CommandRun run = Command(c.environment, arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(Lines(run.errors), 1) << run.errors;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        EXPECT_FALSE(std::filesystem::exists(out)) << "nothing written by a refused run";
    }
}

} // namespace
