// The one main of the benchmark binary: every bench/*.cpp registers into it. The console gets one
// table at the end, with a column for every counter any benchmark reports (blank where a benchmark
// has none), so figures and their targets line up however the benchmarks differ. Below it, the
// benchmarks that carry a target are listed again with a verdict.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

class OneTableReporter final : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override {
        std::printf("%d cpus, %.0f MHz\n", context.cpu_info.num_cpus,
                    context.cpu_info.cycles_per_second / 1e6);
        return true;
    }

    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            Row row;
            row.name = run.benchmark_name();
            if (run.error_occurred) {
                row.label = "ERROR: " + run.error_message;
            } else {
                row.label = run.report_label;
                row.time = run.GetAdjustedRealTime();
                row.unit = benchmark::GetTimeUnitString(run.time_unit);
                row.iterations = run.iterations;
                for (const auto& [name, counter] : run.counters) {
                    row.counters[name] = counter.value;
                    if (name == AtLeast) {
                        continue;
                    }
                    if (std::find(_columns.begin(), _columns.end(), name) == _columns.end()) {
                        _columns.push_back(name);
                    }
                }
            }
            _rows.push_back(row);
        }
    }

    void Finalize() override {
        size_t nameWidth = 9;
        for (const Row& row : _rows) {
            nameWidth = std::max(nameWidth, row.name.size());
        }
        const int width = static_cast<int>(nameWidth);
        std::printf("%-*s %14s %10s", width, "benchmark", "time", "iters");
        for (const std::string& column : _columns) {
            std::printf(" %*s", Width(column), column.c_str());
        }
        std::printf("  note\n");
        for (const Row& row : _rows) {
            std::printf("%-*s %11.3f %-2s %10lld", width, row.name.c_str(), row.time, row.unit.c_str(),
                        static_cast<long long>(row.iterations));
            for (const std::string& column : _columns) {
                auto found = row.counters.find(column);
                if (found == row.counters.end()) {
                    std::printf(" %*s", Width(column), "");
                } else {
                    std::printf(" %*s", Width(column), Human(found->second).c_str());
                }
            }
            std::printf("  %s\n", row.label.c_str());
        }
        PrintTargets(width);
        std::fflush(stdout);
    }

private:
    // A counter that marks a target as a floor rather than a ceiling; it gets no column.
    static constexpr const char* AtLeast = "at_least";

    struct Row {
        std::string name;
        std::string label;
        double time = 0.0;
        std::string unit;
        long long iterations = 0;
        std::map<std::string, double> counters;
    };

    // Small rates (seconds per call and the like) with a prefix, as the stock console shows them.
    static std::string Human(double value) {
        const double size = value < 0 ? -value : value;
        char text[32];
        if (size != 0.0 && size < 1e-6) {
            std::snprintf(text, sizeof text, "%.4gn", value * 1e9);
        } else if (size != 0.0 && size < 1e-3) {
            std::snprintf(text, sizeof text, "%.4gu", value * 1e6);
        } else {
            std::snprintf(text, sizeof text, "%.4g", value);
        }
        return text;
    }

    void PrintTargets(int width) const {
        bool any = false;
        for (const Row& row : _rows) {
            auto figure = row.counters.find("figure");
            auto target = row.counters.find("target");
            if (figure == row.counters.end() || target == row.counters.end()) {
                continue;
            }
            if (!any) {
                std::printf("\n%-*s %12s %13s  %-7s  unit\n", width, "target", "figure", "target", "");
                any = true;
            }
            const bool atLeast = row.counters.count(AtLeast) != 0;
            const bool met = atLeast ? figure->second >= target->second : figure->second <= target->second;
            std::printf("%-*s %12s %10s %s  %-7s  %s\n", width, row.name.c_str(),
                        Human(figure->second).c_str(), Human(target->second).c_str(),
                        atLeast ? ">=" : "<=", met ? "met" : "NOT MET", row.label.c_str());
        }
    }

    static int Width(const std::string& column) {
        return static_cast<int>(std::max<size_t>(column.size(), 10));
    }

    std::vector<Row> _rows;
    std::vector<std::string> _columns;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    OneTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
