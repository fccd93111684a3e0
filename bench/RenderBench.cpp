// The display benchmarks, on Mesa llvmpipe, each case `fuse-rally` in a process of its own (under
// xvfb-run when there is no display):
// - 600 frames presented in a window without vsync (`screenshot --timing`), once with every core and
//   once with two rasteriser threads (a two-core phone's worth): the demo scene at 540 x 960, and
//   the game scene at 540 x 960 and 1080 x 1920, a fixed seed's ten seconds of play with a full
//   crowd, a knock-out and its close-up. Figures: median and 99th percentile frame time, the median
//   frame's draw calls and triangles, the median step, submission and present, the time to the
//   first frame, resident memory.
//   Targets, the game at 540 x 960: median <= 8 ms with every core, p99 <= 16 ms with every core
//   and with two.
// - Resident memory at its peak, as /usr/bin/time -v reports it: 20 s of windowed play with the
//   autopilot (<= 150 MB), and 600 frames of `screenshot` with two rasteriser threads, the case that
//   queued the most (<= 200 MB).

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

constexpr int Frames = 600;
// Level 5 seats the whole crowd; with this seed and skill the first knock-out comes at about 4 s.
constexpr const char* GameStretch =
    " --seed 1 --autopilot 0.5 --reset-mode all-but-level --debug-level 5 --save ";

// The game binary beside this one's build folder, or where FUSE_RALLY says.
std::string GameBinary() {
    if (const char* given = std::getenv("FUSE_RALLY")) {
        return given;
    }
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path().parent_path() / "src" / "fuse-rally").string();
}

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        std::string folder =
            folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return false;
}

// The number after "name": in a flat JSON line, or -1.
double Field(const std::string& json, const char* name) {
    std::string key = std::string("\"") + name + "\":";
    size_t at = json.find(key);
    return at == std::string::npos ? -1.0 : std::strtod(json.c_str() + at + key.size(), nullptr);
}

// A save store of the run's own, so that nobody's record is touched.
std::string ScratchSave() {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("fuse-rally-bench-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    return path.string();
}

// The command line up to the game's arguments, or empty with `error` set.
std::string Launcher(const char* environment, std::string& error) {
    std::string binary = GameBinary();
    if (::access(binary.c_str(), X_OK) != 0) {
        error = "no game binary at " + binary;
        return {};
    }
    std::string display;
    if (!HasDisplay()) {
        if (!OnPath("xvfb-run")) {
            error = "no display and no xvfb-run";
            return {};
        }
        // Tall enough for a 1080 x 1920 window.
        display = "xvfb-run -a -s '-screen 0 1280x2048x24' ";
    }
    return std::string("env ") + environment + " " + display + binary;
}

struct Run {
    std::string error;
    std::string output; // the last line starting with '{', or every line for /usr/bin/time
};

// Runs a command once and keeps what it printed; the same command asked again answers the same,
// so that a case's several verdict rows share one run.
const Run& RunOnce(const std::string& command, bool wholeOutput) {
    static std::map<std::string, Run> runs;
    auto found = runs.find(command);
    if (found != runs.end()) {
        return found->second;
    }
    Run& run = runs[command];
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        run.error = "could not start the game";
        return run;
    }
    char buffer[1024];
    while (fgets(buffer, sizeof buffer, pipe)) {
        if (wholeOutput) {
            run.output += buffer;
        } else if (buffer[0] == '{') {
            run.output = buffer;
        }
    }
    int status = pclose(pipe);
    if (status != 0 || run.output.empty()) {
        run.error = "the run failed: " + command;
    }
    return run;
}

enum class Scene { Demo, Game };

struct Case {
    Scene scene;
    const char* size;
    const char* environment;
};

constexpr const char* AllCores = "-u LP_NUM_THREADS";
constexpr const char* TwoCores = "LP_NUM_THREADS=2";

// Which figure of a timed case carries a target, if any.
enum class Verdict { None, Median, P99 };

void TimedFrames(benchmark::State& state, const Case& timed, Verdict verdict, double targetMs) {
    std::string error;
    std::string launcher = Launcher(timed.environment, error);
    if (launcher.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::string command =
        launcher + " screenshot --timing --size " + timed.size + " --frames " + std::to_string(Frames) +
        (timed.scene == Scene::Demo ? std::string(" --demo") : GameStretch + ScratchSave()) + " 2>/dev/null";
    // The store's path differs by process only, so the cache still matches within one run.
    const Run* run = nullptr;
    for (auto _ : state) {
        run = &RunOnce(command, false);
        if (!run->error.empty()) {
            state.SkipWithError(run->error.c_str());
            return;
        }
        state.SetIterationTime(Field(run->output, "medianMs") / 1000.0);
    }
    const std::string& report = run->output;
    state.counters["medianMs"] = Field(report, "medianMs");
    state.counters["p99Ms"] = Field(report, "p99Ms");
    state.counters["firstFrameMs"] = Field(report, "firstFrameMs");
    state.counters["rssMb"] = Field(report, "peakRssMb");
    state.counters["drawCalls"] = Field(report, "drawCalls");
    state.counters["triangles"] = Field(report, "triangles");
    // Where the median frame's time goes: the game, the draws' submission (the driver's vertex work
    // and set-up, on this thread), the present (waiting for the rasteriser threads).
    state.counters["stepMs"] = Field(report, "stepMs");
    state.counters["submitMs"] = Field(report, "submitMs");
    state.counters["presentMs"] = Field(report, "presentMs");
    if (verdict != Verdict::None) {
        state.counters["figure"] = Field(report, verdict == Verdict::Median ? "medianMs" : "p99Ms");
        state.counters["target"] = targetMs;
        state.SetLabel(verdict == Verdict::Median ? "ms median frame" : "ms p99 frame");
    }
}

// Peak resident memory of a whole run, from /usr/bin/time -v.
void PeakResident(benchmark::State& state, const std::string& environment, const std::string& wrapper,
                  const std::string& arguments, double targetMb) {
    if (::access("/usr/bin/time", X_OK) != 0) {
        state.SkipWithError("no /usr/bin/time (apt-get install time)");
        return;
    }
    std::string error;
    std::string launcher = Launcher(environment.c_str(), error);
    if (launcher.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // /usr/bin/time goes between the display and the game, so it measures the game alone.
    std::string binary = GameBinary();
    launcher.replace(launcher.rfind(binary), binary.size(), "/usr/bin/time -v " + wrapper + binary);
    std::string command = launcher + arguments + " 2>&1 >/dev/null";
    const Run* run = nullptr;
    for (auto _ : state) {
        run = &RunOnce(command, true);
    }
    const std::string key = "Maximum resident set size (kbytes):";
    size_t at = run->output.find(key);
    if (at == std::string::npos) {
        state.SkipWithError(("no memory figure from: " + command).c_str());
        return;
    }
    double megabytes = std::strtod(run->output.c_str() + at + key.size(), nullptr) / 1024.0;
    state.counters["rssMb"] = megabytes;
    state.counters["figure"] = megabytes;
    state.counters["target"] = targetMb;
    state.SetLabel("MB resident at the peak");
}

void BM_DemoFramesAllCores(benchmark::State& state) {
    TimedFrames(state, {Scene::Demo, "540x960", AllCores}, Verdict::None, 0.0);
}
void BM_DemoFramesTwoCores(benchmark::State& state) {
    TimedFrames(state, {Scene::Demo, "540x960", TwoCores}, Verdict::None, 0.0);
}
void BM_GameFrames540AllCores(benchmark::State& state) {
    TimedFrames(state, {Scene::Game, "540x960", AllCores}, Verdict::Median, 8.0);
}
void BM_GameFrames540AllCoresP99(benchmark::State& state) {
    TimedFrames(state, {Scene::Game, "540x960", AllCores}, Verdict::P99, 16.0);
}
void BM_GameFrames540TwoCoresP99(benchmark::State& state) {
    TimedFrames(state, {Scene::Game, "540x960", TwoCores}, Verdict::P99, 16.0);
}
void BM_GameFrames1080AllCores(benchmark::State& state) {
    TimedFrames(state, {Scene::Game, "1080x1920", AllCores}, Verdict::None, 0.0);
}
void BM_GameFrames1080TwoCores(benchmark::State& state) {
    TimedFrames(state, {Scene::Game, "1080x1920", TwoCores}, Verdict::None, 0.0);
}

// Play ends as a closed window would, by SIGINT, after 20 s.
void BM_PlayResidentMemory(benchmark::State& state) {
    PeakResident(state, AllCores, "timeout -s INT 20 ",
                 " play --autopilot 0.5 --reset-mode all-but-level --debug-level 5 --save " + ScratchSave(),
                 150.0);
}
void BM_ScreenshotResidentMemory(benchmark::State& state) {
    PeakResident(state, TwoCores, "",
                 " screenshot --frames " + std::to_string(Frames) + " --out " +
                     (std::filesystem::temp_directory_path() / "fuse-rally-bench.png").string() +
                     GameStretch + ScratchSave(),
                 200.0);
}

// One run is 600 frames already: the figures are the frames', not the run's.
BENCHMARK(BM_DemoFramesAllCores)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFramesTwoCores)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrames540AllCores)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrames540AllCoresP99)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrames540TwoCoresP99)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrames1080AllCores)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrames1080TwoCores)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenshotResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
