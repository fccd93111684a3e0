// The display benchmark: 600 frames of the demo scene at 540 x 960, presented in a window without
// vsync on Mesa llvmpipe, once with every core and once with two rasteriser threads (a two-core
// phone's worth). Each case runs `fuse-rally screenshot --demo --timing` in a process of its own,
// under xvfb-run when there is no display, and reports its figures as counters: median and 99th
// percentile frame time, the time from start to the first presented frame, resident memory.
// Targets: median <= 8 ms, p99 <= 16 ms (all cores and two), first frame <= 300 ms, <= 150 MB.

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr int Frames = 600;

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

void DemoFrames(benchmark::State& state, const char* environment) {
    std::string binary = GameBinary();
    if (::access(binary.c_str(), X_OK) != 0) {
        state.SkipWithError(("no game binary at " + binary).c_str());
        return;
    }
    std::string display;
    if (!HasDisplay()) {
        if (!OnPath("xvfb-run")) {
            state.SkipWithError("no display and no xvfb-run");
            return;
        }
        display = "xvfb-run -a -s '-screen 0 1280x1024x24' ";
    }
    std::string command = std::string("env ") + environment + " " + display + binary +
                          " screenshot --demo --timing --size 540x960 --frames " + std::to_string(Frames) +
                          " 2>/dev/null";
    std::string report;
    for (auto _ : state) {
        report.clear();
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            state.SkipWithError("could not start the game");
            return;
        }
        char buffer[1024];
        while (fgets(buffer, sizeof buffer, pipe)) {
            if (buffer[0] == '{') {
                report = buffer;
            }
        }
        int status = pclose(pipe);
        if (status != 0 || report.empty()) {
            state.SkipWithError("the timed run failed");
            return;
        }
        state.SetIterationTime(Field(report, "medianMs") / 1000.0);
    }
    state.counters["medianMs"] = Field(report, "medianMs");
    state.counters["p99Ms"] = Field(report, "p99Ms");
    state.counters["firstFrameMs"] = Field(report, "firstFrameMs");
    state.counters["rssMb"] = Field(report, "peakRssMb");
    state.counters["drawCalls"] = Field(report, "drawCalls");
}

void BM_DemoFramesAllCores(benchmark::State& state) {
    DemoFrames(state, "-u LP_NUM_THREADS");
}
void BM_DemoFramesTwoCores(benchmark::State& state) {
    DemoFrames(state, "LP_NUM_THREADS=2");
}

// One run is 600 frames already: the figures are the frames', not the run's.
BENCHMARK(BM_DemoFramesAllCores)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFramesTwoCores)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
