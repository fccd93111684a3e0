/*
 * Turns the collected cells and staircases into one HTML page that carries its own styles and
 * inline SVG charts. Html works out the axis ranges, PerSkill turns the cells into one line per
 * skill, and Chart draws such lines; DecidedChart and WinTable go through the cells themselves.
 * The class names written into the SVG get their look from the style block in Html, so the two
 * must change together. Everything is built as strings passed back to the caller, with no state
 * kept between calls.
 */
#include "tools/SimulationReport.h"

#include "flow/GameController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace Project::Scripts {

namespace {

// Told apart by colour and by dash, so that a grey print still reads.
constexpr const char* Colours[] = {"#d7263d", "#f46036", "#c5a000", "#1b998b",
                                   "#2e86de", "#6c3fb5", "#444444"};
// With seven colours and four dash patterns, 28 lines can be told apart before a pair repeats. The
// dash changes only after all the colours are used: index 7 takes the first colour again, now with
// the second dash.
constexpr const char* Dashes[] = {"", "6 3", "2 3", "8 3 2 3"};

constexpr double Width = 560.0;
constexpr double Height = 300.0;
constexpr double Left = 56.0;
constexpr double Right = 130.0; // the legend
constexpr double Top = 34.0;
constexpr double Bottom = 44.0;

// Fixed decimals, rounded: 0.8 with two decimals gives 0.80. Coordinates and labels both pass
// through here.
std::string Num(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string SkillName(float skill) {
    return "skill " + Num(skill, 2);
}

// Chart joins the points in the order they are stored, so they must be added in rising x.
struct Series {
    std::string name;
    std::vector<std::pair<double, double>> points; // x, y
};

// Html fills this by position, so reordering or inserting a field changes what its initialisers
// mean.
struct Axes {
    std::string title;
    std::string xLabel;
    std::string yLabel;
    double xMin = 0.0;
    double xMax = 1.0;
    double yMin = 0.0;
    double yMax = 1.0;
    int yDecimals = 0;
    std::string ySuffix;
    bool steps = false; // held until the next point, as a staircase
};

// Rounds up to 1, 2, 2.5, 5 or 10 times a power of ten, so that the five grid steps get readable
// labels. For 37 the magnitude is 10, and 10, 20 and 25 are too small, so the result is 50. Zero
// or less gives 1, which keeps the axis from collapsing when there is no data.
double NiceCeiling(double value) {
    if (value <= 0.0) {
        return 1.0;
    }
    const double magnitude = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (step * magnitude >= value) {
            return step * magnitude;
        }
    }
    // Reached only if rounding in the logarithm or the power leaves every step just short of the
    // value.
    return 10.0 * magnitude;
}

std::string Chart(const Axes& axes, const std::vector<Series>& series) {
    const double plotWidth = Width - Left - Right;
    const double plotHeight = Height - Top - Bottom;
    // An empty or reversed range counts as a span of 1, so the mapping below does not divide by
    // zero.
    const double xSpan = axes.xMax > axes.xMin ? axes.xMax - axes.xMin : 1.0;
    const double ySpan = axes.yMax > axes.yMin ? axes.yMax - axes.yMin : 1.0;
    auto px = [&](double x) {
        return Left + (x - axes.xMin) / xSpan * plotWidth;
    };
    // SVG y grows downwards, so the value is subtracted from the bottom of the plot. The plot is
    // 222 high (300 - 34 - 44), so 50 on an axis from 0 to 100 lands at 34 + 222 - 111 = 145.
    auto py = [&](double y) {
        return Top + plotHeight - (y - axes.yMin) / ySpan * plotHeight;
    };

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + Num(Width, 0) + " " +
                      Num(Height, 0) + "\" width=\"" + Num(Width, 0) + "\" height=\"" + Num(Height, 0) +
                      "\" role=\"img\"><title>" + SimulationReport::Escape(axes.title) + "</title>";
    svg += "<text x=\"" + Num(Left, 0) + "\" y=\"20\" class=\"title\">" +
           SimulationReport::Escape(axes.title) + "</text>";
    // Grid lines and y ticks: five steps.
    for (int i = 0; i <= 5; ++i) {
        const double y = axes.yMin + ySpan * i / 5.0;
        svg += "<line x1=\"" + Num(Left, 1) + "\" x2=\"" + Num(Left + plotWidth, 1) + "\" y1=\"" +
               Num(py(y), 1) + "\" y2=\"" + Num(py(y), 1) + "\" class=\"grid\"/>";
        svg += "<text x=\"" + Num(Left - 6, 1) + "\" y=\"" + Num(py(y) + 4, 1) +
               "\" class=\"tick\" text-anchor=\"end\">" + Num(y, axes.yDecimals) +
               SimulationReport::Escape(axes.ySuffix) + "</text>";
    }
    // X ticks: whole numbers, thinned to about a dozen.
    const int xStep = std::max(1, static_cast<int>(std::ceil(xSpan / 12.0)));
    // Starts at the first whole number not below xMin, and the right end may go without a label:
    // from 1 to 30 the span is 29, the step is 3, and the ticks run 1, 4, 7 up to 28.
    for (auto x = static_cast<int>(std::ceil(axes.xMin)); x <= static_cast<int>(axes.xMax); x += xStep) {
        svg += "<text x=\"" + Num(px(x), 1) + "\" y=\"" + Num(Top + plotHeight + 16, 1) +
               "\" class=\"tick\" text-anchor=\"middle\">" + std::to_string(x) + "</text>";
    }
    svg += "<line x1=\"" + Num(Left, 1) + "\" x2=\"" + Num(Left + plotWidth, 1) + "\" y1=\"" +
           Num(Top + plotHeight, 1) + "\" y2=\"" + Num(Top + plotHeight, 1) + "\" class=\"axis\"/>";
    svg += "<text x=\"" + Num(Left + plotWidth / 2, 1) + "\" y=\"" + Num(Height - 8, 1) +
           "\" class=\"label\" text-anchor=\"middle\">" + SimulationReport::Escape(axes.xLabel) + "</text>";
    svg += "<text transform=\"translate(14 " + Num(Top + plotHeight / 2, 1) +
           ") rotate(-90)\" class=\"label\" text-anchor=\"middle\">" + SimulationReport::Escape(axes.yLabel) +
           "</text>";

    for (size_t s = 0; s < series.size(); ++s) {
        const std::string colour = Colours[s % std::size(Colours)];
        const std::string dash = Dashes[(s / std::size(Colours)) % std::size(Dashes)];
        std::string points;
        std::optional<double> lastY;
        for (const auto& [x, y] : series[s].points) {
            // Carries the last value across to the new x before moving to the new y. Points (1, 4)
            // and (2, 5) become (1, 4), (2, 4), (2, 5), a flat tread and then a riser.
            if (axes.steps && lastY) {
                points += Num(px(x), 1) + "," + Num(py(*lastY), 1) + " ";
            }
            points += Num(px(x), 1) + "," + Num(py(y), 1) + " ";
            lastY = y;
        }
        svg += "<polyline fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\"" +
               (dash.empty() ? std::string() : " stroke-dasharray=\"" + dash + "\"") + " points=\"" + points +
               "\"/>";
        // The dots mark measured values, and they keep a series with a single point visible, as a
        // polyline through one point draws nothing. A staircase goes without them.
        if (!axes.steps) {
            for (const auto& [x, y] : series[s].points) {
                svg += "<circle cx=\"" + Num(px(x), 1) + "\" cy=\"" + Num(py(y), 1) + "\" r=\"2.5\" fill=\"" +
                       colour + "\"/>";
            }
        }
        // Legend entries stand 18 units apart in the right margin, in series order, each with the
        // same colour and dash as its line.
        const double legendY = Top + 14.0 + 18.0 * static_cast<double>(s);
        const double legendX = Left + plotWidth + 14.0;
        svg += "<line x1=\"" + Num(legendX, 1) + "\" x2=\"" + Num(legendX + 22, 1) + "\" y1=\"" +
               Num(legendY - 4, 1) + "\" y2=\"" + Num(legendY - 4, 1) + "\" stroke=\"" + colour +
               "\" stroke-width=\"2\"" +
               (dash.empty() ? std::string() : " stroke-dasharray=\"" + dash + "\"") + "/>";
        svg += "<text x=\"" + Num(legendX + 28, 1) + "\" y=\"" + Num(legendY, 1) + "\" class=\"tick\">" +
               SimulationReport::Escape(series[s].name) + "</text>";
    }
    svg += "</svg>";
    return svg;
}

// One bar per skill, split into how its rounds ended.
std::string DecidedChart(const SimulationReport::Data& data) {
    // Ties a label and a colour to the cell field that is counted, so the legend, the sums and the
    // bars all work from one table.
    struct Part {
        const char* name;
        const char* colour;
        int32_t SimulationReport::Cell::*count;
    };
    // The order here is also the stacking order from left to right. The names go into the SVG
    // without Escape, so they must not contain markup characters.
    const Part parts[] = {{"on the serve", "#c5a000", &SimulationReport::Cell::serve},
                          {"at the face", "#2e86de", &SimulationReport::Cell::front},
                          {"at the back, off the end wall", "#d7263d", &SimulationReport::Cell::rebound}};
    const double barHeight = 22.0;
    // The height grows by 32 units a skill, so three skills give 34 + 40 + 96 + 20 = 190.
    const double height = Top + 40.0 + (barHeight + 10.0) * static_cast<double>(data.skills.size()) + 20.0;
    const double plotWidth = Width - Left - 40.0;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + Num(Width, 0) + " " +
                      Num(height, 0) + "\" width=\"" + Num(Width, 0) + "\" height=\"" + Num(height, 0) +
                      "\" role=\"img\"><title>How rounds were decided</title>";
    svg += "<text x=\"" + Num(Left, 0) +
           "\" y=\"20\" class=\"title\">How rounds were decided, all difficulties</text>";
    double legendX = Left;
    for (const Part& part : parts) {
        svg += "<rect x=\"" + Num(legendX, 1) + "\" y=\"" + Num(Top - 2, 1) +
               "\" width=\"12\" height=\"12\" fill=\"" + part.colour + "\"/><text x=\"" +
               Num(legendX + 16, 1) + "\" y=\"" + Num(Top + 8, 1) + "\" class=\"tick\">" + part.name +
               "</text>";
        // The text width is only estimated, at 7 units a character: "on the serve" has 12
        // characters, so the next entry starts 30 + 84 = 114 units further right.
        legendX += 30.0 + 7.0 * static_cast<double>(std::char_traits<char>::length(part.name));
    }
    for (size_t s = 0; s < data.skills.size(); ++s) {
        int32_t counts[3] = {0, 0, 0};
        for (const SimulationReport::Cell& cell : data.cells) {
            // An exact float comparison: a cell counts only if its skill is the very value listed
            // in data.skills. Cells of all difficulties are added together.
            if (cell.skill == data.skills[s]) {
                for (size_t p = 0; p < 3; ++p) {
                    counts[p] += cell.*(parts[p].count);
                }
            }
        }
        const int32_t all = counts[0] + counts[1] + counts[2];
        const double y = Top + 30.0 + (barHeight + 10.0) * static_cast<double>(s);
        svg += "<text x=\"" + Num(Left - 6, 1) + "\" y=\"" + Num(y + 15, 1) +
               "\" class=\"tick\" text-anchor=\"end\">" + Num(data.skills[s], 2) + "</text>";
        double x = Left;
        for (size_t p = 0; p < 3; ++p) {
            // A skill without decided rounds gets three bars of zero width instead of a division
            // by zero. Counts of 10, 30 and 60 give shares of 0.1, 0.3 and 0.6 of the 464 units
            // available.
            const double share = all > 0 ? static_cast<double>(counts[p]) / all : 0.0;
            const double w = share * plotWidth;
            svg += "<rect x=\"" + Num(x, 1) + "\" y=\"" + Num(y, 1) + "\" width=\"" + Num(w, 1) +
                   "\" height=\"" + Num(barHeight, 1) + "\" fill=\"" + parts[p].colour + "\"><title>" +
                   parts[p].name + ": " + std::to_string(counts[p]) + " of " + std::to_string(all) +
                   "</title></rect>";
            // Under 8 percent a slice is narrower than about 37 units, little room for a label, so
            // its share appears only in the tooltip.
            if (share >= 0.08) {
                svg += "<text x=\"" + Num(x + w / 2, 1) + "\" y=\"" + Num(y + 15, 1) +
                       "\" class=\"inbar\" text-anchor=\"middle\">" + Num(share * 100.0, 0) + "%</text>";
            }
            x += w;
        }
    }
    svg += "<text x=\"" + Num(Left - 6, 1) + "\" y=\"" + Num(Top + 24, 1) +
           "\" class=\"label\" text-anchor=\"end\">skill</text>";
    svg += "</svg>";
    return svg;
}

// Returns the first cell with exactly this skill and difficulty, or null if there is none, which
// both callers check. The pointer leads into data, so it is good only while data lives unchanged.
const SimulationReport::Cell* Find(const SimulationReport::Data& data, float skill, int32_t difficulty) {
    for (const SimulationReport::Cell& cell : data.cells) {
        if (cell.skill == skill && cell.difficulty == difficulty) {
            return &cell;
        }
    }
    return nullptr;
}

// Builds one series per skill, in the order of data.skills, with value giving the y for each
// difficulty. A skill with no data still gets its empty series, so its place, and with it its
// colour, is the same in every chart built from this.
template <class Value>
std::vector<Series> PerSkill(const SimulationReport::Data& data, Value value) {
    std::vector<Series> series;
    for (float skill : data.skills) {
        Series line{SkillName(skill), {}};
        for (int32_t d = data.lowDifficulty; d <= data.highDifficulty; ++d) {
            const SimulationReport::Cell* cell = Find(data, skill, d);
            // Because empty cells are left out here, value may divide by the number of matches.
            // The line then runs straight from the neighbour on one side of the gap to the one on
            // the other.
            if (cell != nullptr && cell->matches > 0) {
                line.points.emplace_back(d, value(*cell));
            }
        }
        series.push_back(std::move(line));
    }
    return series;
}

// Gives 0 for a cell without rounds, so the averages stay finite.
double PerRound(const SimulationReport::Cell& cell, double value) {
    return cell.rounds > 0 ? value / cell.rounds : 0.0;
}

std::string WinTable(const SimulationReport::Data& data) {
    std::string html =
        "<table><caption>Autopilot win rate, % of matches</caption><tr><th>skill \\ difficulty</th>";
    for (int32_t d = data.lowDifficulty; d <= data.highDifficulty; ++d) {
        html += "<th>" + std::to_string(d) + "</th>";
    }
    html += "</tr>";
    for (float skill : data.skills) {
        html += "<tr><th>" + Num(skill, 2) + "</th>";
        for (int32_t d = data.lowDifficulty; d <= data.highDifficulty; ++d) {
            const SimulationReport::Cell* cell = Find(data, skill, d);
            // Left blank, so that a pairing nobody played does not look like a win rate of 0.
            if (cell == nullptr || cell->matches == 0) {
                html += "<td></td>";
                continue;
            }
            // The cast keeps this from being an integer division, which would turn every rate
            // below 1 into 0.
            const double rate = static_cast<double>(cell->playerWins) / cell->matches;
            // Shaded from red (the autopilot loses) to green (it wins).
            const int red = static_cast<int>(std::lround(235 - 120 * rate));
            // A rate of 0 gives red 235 and green 140, a rate of 1 gives 115 and 230, and an even
            // 0.5 gives 175 and 185. Blue stays at 150, which keeps the shades pale behind the
            // dark text.
            const int green = static_cast<int>(std::lround(140 + 90 * rate));
            html += "<td style=\"background:rgb(" + std::to_string(red) + "," + std::to_string(green) +
                    ",150)\">" + Num(rate * 100.0, 0) + "</td>";
        }
        html += "</tr>";
    }
    return html + "</table>";
}

} // namespace

// Goes through the input one character at a time, so the ampersands it adds are not escaped again.
// Both kinds of quote are covered, which makes the result fit for attribute values as well as for
// text. Other bytes pass unchanged, so UTF-8 stays intact.
std::string SimulationReport::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string SimulationReport::Html(const Data& data) {
    const double xMin = data.lowDifficulty;
    // At least one step wide: if only difficulty 4 was played, the axis runs from 4 to 5.
    const double xMax = std::max(data.highDifficulty, data.lowDifficulty + 1);

    double longestRound = 0.0;
    double mostStrikes = 0.0;
    for (const Cell& cell : data.cells) {
        // The highest average over the cells, not the longest single round. It sets the top of the
        // axis, so no point of that chart lies above the frame.
        longestRound = std::max(longestRound, PerRound(cell, cell.roundSeconds));
        mostStrikes = std::max(mostStrikes, PerRound(cell, cell.strikes));
    }

    // The doubled use of these classes matters: tick, label, title and inbar style SVG text, while
    // grid and axis style its lines. The caption is the caller's text and therefore goes through
    // Escape.
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Fuse Rally balance</title>"
        "<style>body{font-family:sans-serif;margin:24px;color:#222;background:#fafafa}"
        "h1{font-size:22px}p{max-width:1100px}.charts{display:flex;flex-wrap:wrap;gap:16px}"
        "svg{background:#fff;border:1px solid #ddd}.title{font-size:14px;font-weight:bold}"
        ".tick{font-size:11px;fill:#444}.label{font-size:12px;fill:#222}.inbar{font-size:11px;fill:#fff}"
        ".grid{stroke:#e4e4e4}.axis{stroke:#888}table{border-collapse:collapse;margin-top:16px;font-size:"
        "13px}"
        "td,th{border:1px solid #ccc;padding:3px "
        "8px;text-align:right}caption{font-weight:bold;text-align:left;"
        "padding-bottom:4px}</style></head><body>\n<h1>Fuse Rally balance</h1>\n<p>" +
        Escape(data.caption) + "</p>\n<div class=\"charts\">\n";

    Axes wins{
        "Win rate by difficulty", "difficulty", "autopilot wins", xMin, xMax, 0.0, 100.0, 0, "%", false};
    // Dividing by the matches without a check relies on PerSkill passing only cells that have
    // some.
    html +=
        Chart(wins, PerSkill(data, [](const Cell& c) { return 100.0 * c.playerWins / c.matches; })) + "\n";
    Axes length{
        "Round length", "difficulty", "seconds a round", xMin, xMax, 0.0, NiceCeiling(longestRound), 1, "",
        false};
    html += Chart(length, PerSkill(data, [](const Cell& c) { return PerRound(c, c.roundSeconds); })) + "\n";
    Axes strikes{"Strikes per round",
                 "difficulty",
                 "strikes",
                 xMin,
                 xMax,
                 0.0,
                 NiceCeiling(mostStrikes),
                 1,
                 "",
                 false};
    html += Chart(strikes, PerSkill(data, [](const Cell& c) { return PerRound(c, c.strikes); })) + "\n";
    // The share of returns among the balls counted in metFront. A cell where that count is 0 is
    // drawn at 0 percent.
    Axes returned{"Return rate: struck back of those that came",
                  "difficulty",
                  "returned",
                  xMin,
                  xMax,
                  0.0,
                  100.0,
                  0,
                  "%",
                  false};
    html +=
        Chart(returned,
              PerSkill(data,
                       [](const Cell& c) { return c.metFront > 0 ? 100.0 * c.returns / c.metFront : 0.0; })) +
        "\n";
    html += DecidedChart(data) + "\n";

    // Without staircases the chart is left out altogether, rather than drawn empty.
    if (!data.staircases.empty()) {
        std::vector<Series> series;
        size_t longest = 1;
        for (const Staircase& run : data.staircases) {
            Series line{SkillName(run.skill), {}};
            for (size_t i = 0; i < run.difficulties.size(); ++i) {
                // Matches are numbered from 1 on the x axis, so index 0 is drawn at x = 1.
                line.points.emplace_back(static_cast<double>(i + 1), run.difficulties[i]);
            }
            longest = std::max(longest, run.difficulties.size());
            series.push_back(std::move(line));
        }
        // The x axis reaches to the longest run and at least to match 2, so a single match still
        // leaves a span of 1. The y axis covers the game's whole difficulty range, whichever part
        // of it the runs visited.
        Axes stairs{"The game's own difficulty over a run",
                    "match",
                    "difficulty",
                    1.0,
                    static_cast<double>(std::max<size_t>(longest, 2)),
                    static_cast<double>(GameController::MinDifficulty),
                    static_cast<double>(GameController::MaxDifficulty),
                    0,
                    "",
                    true};
        html += Chart(stairs, series) + "\n";
    }
    // The closing div ends the flex container, so the table stands below the charts rather than
    // flowing among them.
    html += "</div>\n" + WinTable(data) + "\n</body></html>\n";
    return html;
}

} // namespace Project::Scripts
