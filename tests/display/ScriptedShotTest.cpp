// `screenshot --script`: a scenario script played with a window, its `shot` lines writing pictures.
// The same seed draws the same pictures byte for byte and prints the snapshots of the headless run.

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

// The status is the exit code, or -1 when the command could not be started or did not exit
// normally, so it can't be mistaken for the 0 or 2 the tests expect.
struct ShellRun {
    int status = -1;
    std::string out; // stdout, or stdout and stderr together
};

// Runs the line through the shell and blocks until it ends. popen captures stdout alone, so a
// caller who wants stderr must redirect it within the line itself.
ShellRun Shell(const std::string& line) {
    ShellRun run;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) {
        return run;
    }
    std::array<char, 4096> buffer{};
    // A line longer than the buffer arrives in several pieces and is joined again here. Reading to
    // the end before pclose also keeps the child from being cut off while it still writes.
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        run.out += buffer.data();
    }
    // pclose gives a wait status, not an exit code: a child that exits with 2 yields 2 here, one
    // killed by a signal yields -1.
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A file that can't be opened reads as an empty string, so two missing pictures would compare
// equal. That is why the tests check the size before they compare.
std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ScriptedShot : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name and the process id keep tests that run side by side out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() /
                 ("fuse-rally-shots-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                  std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before a command is told to read it.
        std::ofstream(folder / name) << text;
        return folder / name;
    }

    // The command with its own save store; stderr dropped unless asked for.
    ShellRun Command(const std::string& command, const std::string& script, const std::string& save,
                     bool errors = false) const {
        // The command text comes directly before the script's path, so it has to end in whatever
        // takes that path: "--script" for screenshot, or the script command itself. The seed is
        // the same for every run, while the save name is the caller's, so that no run starts from
        // another's record.
        return Shell(std::string(FUSE_RALLY_BINARY) + " " + command + " " + script +
                     " --seed 5 --reset-mode all-but-level --debug-level 2 --save " +
                     (folder / save).string() + (errors ? " 2>&1" : " 2>/dev/null"));
    }

    std::filesystem::path folder;
};

// Three moments: the serve prompt, a knock-out in slow motion, the next round's start.
TEST_F(ScriptedShot, ThreeMomentsArePicturedAlikeInTwoRunsBesideTheHeadlessSnapshots) {
    // Every run gets the same script except for the folder its pictures go to. The folder is made
    // first because a shot into a missing one is refused. As the outputs are later compared whole,
    // the printed lines must not contain these paths.
    auto script = [&](const std::string& run) {
        const std::string at = (folder / run).string();
        std::filesystem::create_directories(at);
        return Write(run + ".txt", "wait 1.5\nshot " + at +
                                       "/prompt.png\ndump\n"
                                       "tap firstInteractionButton\nautopilot 0.9\nuntil knockout\n"
                                       "shot " +
                                       at +
                                       "/knockout.png\ndump\nstore\n"
                                       "until round-end\nwait 1\nshot " +
                                       at + "/round.png\ndump\n")
            .string();
    };
    const ShellRun first = Command("screenshot --size 270x480 --script", script("first"), "first.db");
    const ShellRun again = Command("screenshot --size 270x480 --script", script("again"), "again.db");
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(again.status, 0);
    for (const char* shot : {"prompt.png", "knockout.png", "round.png"}) {
        SCOPED_TRACE(shot);
        const std::string picture = Bytes(folder / "first" / shot);
        ASSERT_GT(picture.size(), 1000u);
        // Compared with == inside EXPECT_TRUE so that a failure doesn't print the raw bytes of two
        // pictures.
        EXPECT_TRUE(picture == Bytes(folder / "again" / shot)) << "two runs drew different pictures";
    }
    // Without this, a picture stuck on one moment would pass the comparison between runs.
    EXPECT_FALSE(Bytes(folder / "first" / "prompt.png") == Bytes(folder / "first" / "knockout.png"));
    EXPECT_EQ(first.out, again.out);

    // Headless, the shots are skipped and the lines are the same.
    const ShellRun headless = Command("script", script("headless"), "headless.db");
    ASSERT_EQ(headless.status, 0);
    // Equal output shows that opening a window and drawing the shots does not change how the game
    // plays out.
    EXPECT_EQ(headless.out, first.out);
    EXPECT_FALSE(std::filesystem::exists(folder / "headless" / "prompt.png"))
        << "a headless run draws nothing";
    // This "shot" is a field in the printed snapshot, not the script's command of that name.
    EXPECT_NE(first.out.find("\"shot\":\"swoop\""), std::string::npos) << "the knock-out's slow motion";
}

TEST_F(ScriptedShot, ABadShotRefusesTheRunBeforeAnythingIsWritten) {
    struct Case {
        const char* environment;
        const char* script; // FOLDER is filled in
        const char* says;
    };
    // The fourth script has a good shot ahead of its bad tap, so a.png would appear if the script
    // were played before all of it was checked. The last one is sound but runs with the display
    // variables unset, and the refusal has to mention xvfb-run.
    const Case cases[] = {
        {"", "dump\nshot FOLDER/picture.jpg\n", "run.txt:2: shot takes the name of a .png file"},
        {"", "dump\nshot FOLDER/no-such-folder/picture.png\n", "no folder"},
        {"", "shot FOLDER\n", "shot takes the name of a .png file"},
        {"", "wait 1\nshot FOLDER/a.png\ntap noSuchThing\n", "no object named 'noSuchThing'"},
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "shot FOLDER/a.png\n", "xvfb-run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::string text = c.script;
        // Each pass searches from the start again, so the loop ends only as long as the folder's
        // own path doesn't contain FOLDER. The 6 is the length of that word.
        for (size_t at; (at = text.find("FOLDER")) != std::string::npos;) {
            text.replace(at, 6, folder.string());
        }
        const std::string script = Write("run.txt", text).string();
        // The order of the redirections matters: stderr is first pointed at the pipe, then stdout
        // is dropped, so run.out holds the error text alone. The other way round both would be
        // dropped.
        const ShellRun run =
            Shell(std::string(c.environment) + " " + FUSE_RALLY_BINARY + " screenshot --script " + script +
                  " --save " + (folder / "save.db").string() + " 2>&1 >/dev/null");
        EXPECT_EQ(run.status, 2);
        // One newline means one message, with no usage text or second error after it.
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        EXPECT_FALSE(std::filesystem::exists(folder / "save.db")) << "no save store for a refused run";
        EXPECT_FALSE(std::filesystem::exists(folder / "a.png"));
        // The script is the test's own file, so it goes before the count; whatever is left then
        // came from the run.
        std::filesystem::remove(folder / "run.txt");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 0)
            << "nothing else written";
    }
}

// The icon's stage: before a touch, a served bomb in the air, its explosion; the pictures repeat and
// the snapshots are the headless run's.
TEST_F(ScriptedShot, TheIconSceneIsPicturedAtScriptedMomentsAndTwoRunsDrawAlike) {
    // The shots fall after 0.2, 0.65 and 3.25 of waiting in total, with the touch between the
    // first two.
    auto script = [&](const std::string& run) {
        const std::string at = (folder / run).string();
        std::filesystem::create_directories(at);
        return Write(run + ".txt", "wait 0.2\nshot " + at + "/idle.png\ndump\ntap-at 0 0\nwait 0.45\nshot " +
                                       at + "/served.png\ndump\nwait 2.6\nshot " + at +
                                       "/explosion.png\ndump\n")
            .string();
    };
    const ShellRun first = Command("screenshot --icon --size 270x480 --script", script("first"), "first.db");
    const ShellRun again = Command("screenshot --icon --size 270x480 --script", script("again"), "again.db");
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(again.status, 0);
    std::string pictures[3];
    const char* shots[] = {"idle.png", "served.png", "explosion.png"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(shots[i]);
        pictures[i] = Bytes(folder / "first" / shots[i]);
        ASSERT_GT(pictures[i].size(), 1000u);
        // A PNG file starts with one non-text byte followed by the letters PNG, hence the compare
        // from offset 1.
        EXPECT_EQ(pictures[i].compare(1, 3, "PNG"), 0);
        EXPECT_TRUE(pictures[i] == Bytes(folder / "again" / shots[i])) << "two runs drew different pictures";
    }
    EXPECT_FALSE(pictures[0] == pictures[1]) << "the served bomb shows";
    EXPECT_FALSE(pictures[1] == pictures[2]) << "the explosion shows";
    EXPECT_EQ(first.out, again.out);
    EXPECT_NE(first.out.find("\"served\":1,\"alive\":1"), std::string::npos) << first.out;
    // The command was given a --save path all the same, so this shows the icon leaves it
    // untouched.
    EXPECT_FALSE(std::filesystem::exists(folder / "first.db")) << "the icon keeps no record";

    const ShellRun headless = Command("script --icon", script("headless"), "headless.db");
    ASSERT_EQ(headless.status, 0);
    EXPECT_EQ(headless.out, first.out);
    EXPECT_FALSE(std::filesystem::exists(folder / "headless" / "idle.png")) << "a headless run draws nothing";
}

// Each option is tried alone beside a valid script, so the refusal can only come from the
// combination. It must cost one line on stderr and status 2, and happen before a save store is
// made.
TEST_F(ScriptedShot, TheScriptExcludesTheSingleShotOptions) {
    const std::string script = Write("run.txt", "dump\n").string();
    for (const char* other : {"--out x.png", "--frames 3", "--demo", "--autopilot 0.5", "--timing"}) {
        SCOPED_TRACE(other);
        const ShellRun run = Shell(std::string(FUSE_RALLY_BINARY) + " screenshot --script " + script + " " +
                                   other + " --save " + (folder / "save.db").string() + " 2>&1 >/dev/null");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        EXPECT_FALSE(std::filesystem::exists(folder / "save.db"));
    }
}

} // namespace
