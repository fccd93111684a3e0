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
#include <utility>

namespace {

// A status of -1 means that the command could not be started or did not exit normally, which keeps
// it apart from the 0 and 2 the tests expect.
struct CommandRun {
    int status = -1;
    std::string errors; // what went to stderr
};

// Runs the command through the shell with stdout dropped, so only stderr is read.
CommandRun Command(const std::string& environment, const std::string& arguments) {
    // The order of the redirections matters: stderr is first pointed at the pipe, then stdout
    // alone is dropped. The other way round, both would be lost. The environment part may also be
    // a whole "printf ... |", which then feeds the command's standard input.
    std::string line = environment + " " FUSE_RALLY_BINARY " " + arguments + " 2>&1 >/dev/null";
    CommandRun run;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) {
        return run;
    }
    std::array<char, 512> buffer{};
    // A line longer than the buffer arrives in pieces of up to 511 characters, which are joined
    // again here.
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        run.errors += buffer.data();
    }
    // Waits for the shell to end and returns a wait status, which has to be unpacked before it can
    // be compared with an exit code.
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Counts newlines, so a message counts as one line only if it ends with one.
int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Width and height from a PNG's header chunk.
bool PngSize(const std::string& path, uint32_t& width, uint32_t& height) {
    std::ifstream file(path, std::ios::binary);
    // The 24 bytes are the 8-byte signature, the first chunk's length and type at 4 bytes each,
    // then the width at offset 16 and the height at offset 20.
    std::array<unsigned char, 24> head{};
    // Fails for a missing file and also for one shorter than the header.
    if (!file.read(reinterpret_cast<char*>(head.data()), head.size())) {
        return false;
    }
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(std::begin(signature), std::end(signature), head.begin())) {
        return false;
    }
    // PNG stores numbers with the highest byte first, so 00 00 01 0E reads as 256 + 14 = 270. The
    // bytes are widened to unsigned before the shift, so a high first byte does not run into an
    // int's sign bit.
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
        // The test's name and the process id make the folder unique, so tests running side by side
        // do not share pictures or stores.
        folder =
            std::filesystem::temp_directory_path() /
            ("fuse-rally-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    // Also runs after a failed ASSERT in the test body, so the folder does not stay behind.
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
    // The case without flags fixes the default size of 540 by 960.
    const Case cases[] = {{"--size 270x480", 270, 480}, {"--size 400x300 --gles", 400, 300}, {"", 540, 960}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        std::string out = Out("shot.png");
        // The cases share one file name, so the picture of the previous case is removed before the
        // next run.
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

// A file that cannot be opened reads as an empty string, so callers have to rule that out before
// they compare two results.
std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Four seconds of the autopilot's play: the first rally, a knock-out, the explosion's particles and
// the ragdoll in the air, the crowd of that run. One seed, one picture, byte for byte; another seed,
// another crowd and another rally.
TEST_F(WindowedCommand, ASeededScreenshotRepeatsExactly) {
    // Each picture gets a save store of its own, so a later run does not start from what an
    // earlier one saved. The check inside is an EXPECT because ASSERT needs a function that
    // returns void.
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
    // Two missing pictures would both read as empty and compare equal, so this must hold before
    // the comparison counts.
    ASSERT_FALSE(first.empty());
    // Comparing inside EXPECT_TRUE keeps a failure from printing the bytes of both pictures.
    EXPECT_TRUE(first == again) << "two runs of seed 7 drew different pictures";
    EXPECT_FALSE(first == other) << "the seed changed nothing";
}

TEST_F(WindowedCommand, RefusalsAreOneLineAndExitTwo) {
    struct Case {
        const char* environment;
        const char* arguments;
        const char* says;
    };
    // Taking the variables out with env -u simulates a machine without a display, and the Mesa
    // override makes the driver report an old GL version. The other cases are mistakes in the
    // options themselves.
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
        // The search is case-sensitive, so it finds the OUT placeholder and not the --out option;
        // arguments without the placeholder stay as they are.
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

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Everything that can refuse a run is checked before the save store is opened: the options, the
// records, the display, the whole script. A refused run creates no store and no folder for it, and
// leaves a store that is there byte for byte as it was.
TEST_F(WindowedCommand, ARefusedRunLeavesTheSaveStoreAsItWas) {
    const char* noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
    struct Case {
        const char* environment;
        const char* arguments; // SAVE and OUT are filled in
        const char* says;
    };
    const Case cases[] = {
        {noDisplay, "play --save SAVE", "no display was found"},
        {noDisplay, "screenshot --out OUT --save SAVE", "no display was found"},
        {noDisplay, "--save SAVE", "no display was found"},
        {"", "screenshot --size 0x0 --out OUT --save SAVE", "--size"},
        {"", "screenshot --size 4294967836x960 --out OUT --save SAVE", "--size"},
        {"", "screenshot --save SAVE", "--out"},
        {"", "screenshot --out /nonexistent-folder/shot.png --save SAVE", "/nonexistent-folder"},
        {"", "play --autopilot nan --save SAVE", "--autopilot"},
        {"", "screenshot --autopilot inf --out OUT --save SAVE", "--autopilot"},
        {"", "play --reset-mode some --save SAVE", "--reset-mode"},
        {"printf 'dump\\ndebug Bogus\\n' |", "script - --save SAVE", "-:2: no debug option or action named"},
        {"printf 'debug SetLevel abc\\n' |", "script /dev/stdin --save SAVE",
         "SetLevel takes a whole number"},
        {"printf 'wait 1\\ntap noSuchThing\\n' |", "script - --save SAVE",
         "-:2: no object named 'noSuchThing'"},
        {"", "script /dev/zero --save SAVE", "is larger than"},
        {"", "simulate --seed -1", "--seed"},
        {"", "simulate --seed 18446744073709551616", "--seed"},
        {"", "simulate --skill nan", "--skill"},
    };
    // Neither this file nor its parent folder exists, so a store opened too early would show up as
    // a new folder.
    const std::filesystem::path fresh = folder / "fresh" / "save.db";
    const std::filesystem::path kept = folder / "kept.db";
    // A script of one command makes a real store, whose bytes are the reference for all the
    // refused runs.
    CommandRun made = Command("printf 'pause\\n' |", "script - --save " + kept.string());
    ASSERT_EQ(made.status, 0) << made.errors;
    const std::string before = Bytes(kept);
    ASSERT_FALSE(before.empty());
    for (const Case& c : cases) {
        // Every case runs twice, once aimed at a store that does not exist yet and once at the
        // existing one.
        for (const auto& save : {fresh, kept}) {
            std::string arguments = c.arguments;
            for (auto [word, value] : {std::pair<std::string, std::string>{"SAVE", save.string()},
                                       std::pair<std::string, std::string>{"OUT", Out("refused.png")}}) {
                // A case without the word is left unchanged, such as the simulate runs, which take
                // no store.
                if (auto at = arguments.find(word); at != std::string::npos) {
                    arguments.replace(at, word.size(), value);
                }
            }
            SCOPED_TRACE(std::string(c.environment) + " " + arguments);
            CommandRun run = Command(c.environment, arguments);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(Lines(run.errors), 1) << run.errors;
            EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
            // Both checks run after every command, whichever store it was given, so damage to the
            // other one would be noticed too.
            EXPECT_FALSE(std::filesystem::exists(fresh.parent_path())) << "no folder made for the store";
            EXPECT_EQ(Bytes(kept), before) << "the store is as it was";
        }
    }
}

TEST_F(WindowedCommand, AStoreThatCannotBeUsedIsNamedOnce) {
    // The save path is a folder, which cannot be opened as a store. If the command hung, timeout
    // would end it with status 124, and the check for 2 would fail. The display is checked before
    // the store, so this message needs a display to be present.
    CommandRun run = Command("timeout 20", "play --save " + folder.string());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(Lines(run.errors), 1) << run.errors;
    EXPECT_EQ(run.errors.rfind("fuse-rally: cannot use the save store " + folder.string(), 0), 0u)
        << run.errors;
}

// A script can come from a pipe: standard input as "-", or any readable file such as /dev/stdin.
TEST_F(WindowedCommand, AScriptReadsFromAPipe) {
    for (const char* file : {"-", "/dev/stdin"}) {
        SCOPED_TRACE(file);
        std::string save = Out("piped.db");
        // Builds its own command line because the Command helper keeps stderr and drops stdout,
        // while here the script's output is what counts. Both rounds use the same store, so the
        // second one opens a store that already exists.
        std::string line = "printf 'dump\\nstore\\n' | " FUSE_RALLY_BINARY " script " + std::string(file) +
                           " --save " + save + " 2>/dev/null";
        FILE* pipe = popen(line.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        std::array<char, 4096> buffer{};
        while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
            out += buffer.data();
        }
        int status = pclose(pipe);
        // The exit code below has a meaning only if the shell ended normally.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        // The script has two commands, dump and store, and each prints exactly one line.
        EXPECT_EQ(Lines(out), 2) << out;
        EXPECT_NE(out.find("\"LEVEL\""), std::string::npos) << out;
    }
}

} // namespace
