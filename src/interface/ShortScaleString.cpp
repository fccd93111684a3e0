/*
 * Turns a double, float or int into display text with a short-scale word or symbol behind it, such
 * as 1234567 at three digits into "1.234 M". The three parsers take the sign off, divide by 1000
 * until the value is below 1000 or the names run out, and use the count of divisions to pick the
 * name. They hand the result to Write, which adds the separators. Those sit in one shared format,
 * filled from the user's locale at first use and replaced by SetFormat.
 */
#include "interface/ShortScaleString.h"

#include "platform/core/NumberText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>

namespace Project::Scripts {

// Entry k names 10^(3(k + 1)), from 10^3 at entry 0 to 10^303 at entry 100, so the largest double
// still gets a name, as about 179,769 centillion. The parsers index by the count of divisions: an
// entry added or removed before the end shifts the meaning of those after it.
const std::array<std::string_view, 101> ShortScaleString::ShortScaleReference = {
    "thousand",
    "million",
    "billion",
    "trillion",
    "quadrillion",
    "quintillion",
    "sextillion",
    "septillion",
    "octillion",
    "nonillion",
    "decillion",
    "undecillion",
    "duodecillion",
    "tredecillion",
    "quattuordecillion",
    "quindecillion",
    "sexdecillion",
    "septendecillion",
    "octodecillion",
    "novemdecillion",
    "vigintillion",
    "unvigintillion",
    "duovigintillion",
    "trevigintillion",
    "quattuorvigintillion",
    "quinvigitillion",
    "sexvigintillion",
    "septenvigitillion",
    "octovigintillion",
    "novemvigitillion",
    "trigintillion",
    "untrigintillion",
    "duotrigintillion",
    "tretrigintillion",
    "quattuortrigintillion",
    "quintrigintillion",
    "sextrigintillion",
    "septentrigintillion",
    "octotrigintillion",
    "novemtrigintillion",
    "quadragintillion",
    "unquadragintillion",
    "duoquadragintillion",
    "trequadragintillion",
    "quattuorquadragintillion",
    "quinquadragintillion",
    "sexquadragintillion",
    "septenquadragintillion",
    "octoquadragintillion",
    "novemquadragintillion",
    "quinquagintillion",
    "unquinquagintillion",
    "duoquinquagintillion",
    "trequinquagintillion",
    "quattuorquinquagintillion",
    "quinquinquagintillion",
    "sexquinquagintillion",
    "septenquinquagintillion",
    "octoquinquagintillion",
    "novemquinquagintillion",
    "sexagintillion",
    "unsexagintillion",
    "duosexagintillion",
    "tresexagintillion",
    "quattuorsexagintillion",
    "quinsexagintillion",
    "sexsexagintillion",
    "septensexagintillion",
    "octosexagintillion",
    "novemsexagintillion",
    "septuagintillion",
    "unseptuagintillion",
    "duoseptuagintillion",
    "treseptuagintillion",
    "quattuorseptuagintillion",
    "quinseptuagintillion",
    "sexseptuagintillion",
    "septenseptuagintillion",
    "octoseptuagintillion",
    "novemseptuagintillion",
    "octogintillion",
    "unoctogintillion",
    "duooctogintillion",
    "treoctogintillion",
    "quattuoroctogintillion",
    "quinoctogintillion",
    "sexoctogintillion",
    "septenoctogintillion",
    "octooctogintillion",
    "novemoctogintillion",
    "nonagintillion",
    "unnonagintillion",
    "duononagintillion",
    "trenonagintillion",
    "quattuornonagintillion",
    "quinnonagintillion",
    "sexnonagintillion",
    "septennonagintillion",
    "octononagintillion",
    "novemnonagintillion",
    "centillion",
};

// Runs parallel to the first 11 words above: "q" stands at the index of "quadrillion" and "Q" at
// that of "quintillion", so case matters. It ends at 10^33.
const std::array<std::string_view, 11> ShortScaleString::ShortScaleSymbolReference = {
    "K", "M", "B", "T", "q", "Q", "s", "S", "O", "N", "D"};

namespace {

ShortScaleString::NumberFormat FromEnvironment() {
    ShortScaleString::NumberFormat format;
    // Read the user's locale without leaving it set: the rest of the program formats in "C".
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string behind the returned pointer.
    std::string saved = previous ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "") != nullptr) {
        const std::lconv* conventions = std::localeconv();
        // Both separators are taken together or not at all: a locale without grouping, such as
        // "C", keeps the default "," and "." even if its decimal point differs.
        bool grouped = conventions->grouping && conventions->grouping[0] > 0 && conventions->thousands_sep &&
                       conventions->thousands_sep[0] != '\0';
        if (grouped) {
            format.groupSeparator = conventions->thousands_sep;
            if (conventions->decimal_point && conventions->decimal_point[0] != '\0') {
                format.decimalSeparator = conventions->decimal_point;
            }
        }
    }
    // The strings of localeconv may change with this call, so the format must hold its own copies
    // by now.
    std::setlocale(LC_NUMERIC, saved.c_str());
    return format;
}

// A function-local static reads the environment once, at the first call; later locale changes do
// not show. Every caller shares this one object, so a reference from CurrentFormat sees what
// SetFormat writes.
ShortScaleString::NumberFormat& Format() {
    static ShortScaleString::NumberFormat format = FromEnvironment();
    return format;
}

} // namespace

const ShortScaleString::NumberFormat& ShortScaleString::CurrentFormat() {
    return Format();
}

void ShortScaleString::SetFormat(NumberFormat format) {
    Format() = std::move(format);
}

// Formats the magnitude as plain digits, then trims and groups them: 1234.5 at precision 2 becomes
// "1234.50" and leaves as "1,234.5", while -0.5 leaves as "-.5".
std::string ShortScaleString::Write(double value, int precision) {
    // Beyond this a double has no digits left to show.
    constexpr int MaxPrecision = 40;
    precision = precision < 0 ? 0 : (precision > MaxPrecision ? MaxPrecision : precision);
    bool negative = value < 0.0;
    double magnitude = std::fabs(value);
    // Exact decimal expansion rounded to the precision: absorbs representation error only.
    std::array<char, 320 + MaxPrecision> digits;
    // The largest double has 309 whole digits; with the point and 40 decimals that makes 350
    // characters, within the buffer's 360. The magnitude goes in without its sign, so the grouping
    // below counts digits only.
    auto written =
        Platform::NumberText::Fixed(digits.data(), digits.data() + digits.size(), magnitude, precision);
    std::string_view text(digits.data(), static_cast<size_t>(written.ptr - digits.data()));

    size_t point = text.find('.');
    // At precision 0 there may be no point; npos then makes the whole text the whole part.
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.remove_suffix(1);
    }
    // "#" shows no leading zero: the whole part of a value below 1 is empty.
    if (whole == "0") {
        whole = {};
    }
    // Comes before the sign is written, so a negative value that rounds to nothing reads "0" and
    // not "-0".
    if (whole.empty() && fraction.empty()) {
        return "0";
    }

    const NumberFormat& format = Format();
    std::string out;
    if (negative) {
        out += '-';
    }
    for (size_t i = 0; i < whole.size(); ++i) {
        // Counts the digits still to come: "1234567" gets a separator before its 2nd and 5th
        // digits, with 6 and 3 left.
        if (i > 0 && (whole.size() - i) % 3 == 0) {
            out += format.groupSeparator;
        }
        out += whole[i];
    }
    if (!fraction.empty()) {
        out += format.decimalSeparator;
        out += fraction;
    }
    return out;
}

std::string ShortScaleString::ParseDouble(double value, int precision, double startShortScale,
                                          bool useSymbol) {
    double m = static_cast<double>(std::pow(10.0f, static_cast<float>(precision)));
    double sign;
    if (value < 0.0) {
        sign = -1.0;
        value = -value;
    } else if (value > 0.0) {
        sign = 1.0;
    } else {
        // NaN fails both comparisons above and ends here too.
        return "0";
    }
    // Below 1000 no name fits, however low startShortScale is. A higher start keeps plain digits
    // for longer: 50000 with a start of 100000 reads "50,000".
    if (value < 1000.0 || value < startShortScale) {
        return Write(std::floor(sign * value * m) / m, precision);
    }
    size_t count = useSymbol ? ShortScaleSymbolReference.size() : ShortScaleReference.size();
    int i = -1;
    do {
        // Stops at the last name and lets the number grow: with symbols, 5.5e36 reads about "5,500
        // D". The first pass cannot stop here, so i is a valid index after the loop.
        if (i >= static_cast<int>(count) - 1) {
            break;
        }
        value /= 1000.0;
        ++i;
    } while (value >= 1000.0);
    std::string_view name = useSymbol ? ShortScaleSymbolReference[static_cast<size_t>(i)]
                                      : ShortScaleReference[static_cast<size_t>(i)];
    // Cut with floor, not rounded, so 999999 at two digits reads "999.99 K" and never "1,000 K".
    // The sign is back on before the floor, so negatives move away from zero: -1234.5 at no digits
    // reads "-2 K".
    return Write(std::floor(sign * value * m) / m, precision) + " " + std::string(name);
}

// Follows ParseDouble step for step, but scales in float and widens only for the cut, so the
// digits carry float precision.
std::string ShortScaleString::ParseFloat(float value, int precision, float startShortScale, bool useSymbol) {
    double m = static_cast<double>(std::pow(10.0f, static_cast<float>(precision)));
    float sign;
    if (value < 0.0f) {
        sign = -1.0f;
        value = -value;
    } else if (value > 0.0f) {
        sign = 1.0f;
    } else {
        return "0";
    }
    if (value < 1000.0f || value < startShortScale) {
        return Write(std::floor(static_cast<double>(sign * value) * m) / m, precision);
    }
    size_t count = useSymbol ? ShortScaleSymbolReference.size() : ShortScaleReference.size();
    int i = -1;
    do {
        // The largest finite float, near 3.4e38, lies past the last symbol but well inside the
        // word table, at about 340 undecillion.
        if (i >= static_cast<int>(count) - 1) {
            break;
        }
        value /= 1000.0f;
        ++i;
    } while (value >= 1000.0f);
    std::string_view name = useSymbol ? ShortScaleSymbolReference[static_cast<size_t>(i)]
                                      : ShortScaleReference[static_cast<size_t>(i)];
    return Write(std::floor(static_cast<double>(sign * value) * m) / m, precision) + " " + std::string(name);
}

// Scales by integer division, which drops the remainder toward zero: 1999 reads "1 K" and -1999
// reads "-1 K", where the floating-point parsers use floor.
std::string ShortScaleString::ParseInt(int value, int precision, int startShortScale, bool useSymbol) {
    // Widened so that the smallest int has a magnitude.
    int64_t magnitude = value;
    int64_t sign;
    if (magnitude < 0) {
        sign = -1;
        magnitude = -magnitude;
    } else if (magnitude == 0) {
        return "0";
    } else {
        sign = 1;
    }
    if (magnitude < 1000 || magnitude < startShortScale) {
        return Write(static_cast<double>(sign * magnitude), 0);
    }
    size_t count = useSymbol ? ShortScaleSymbolReference.size() : ShortScaleReference.size();
    int i = -1;
    int64_t before;
    do {
        if (i == static_cast<int>(count) - 1) {
            break;
        }
        before = magnitude;
        magnitude /= 1000;
        ++i;
    } while (before > 999999);
    std::string_view name = useSymbol ? ShortScaleSymbolReference[static_cast<size_t>(i)]
                                      : ShortScaleReference[static_cast<size_t>(i)];
    return Write(static_cast<double>(sign * magnitude), precision) + " " + std::string(name);
}

} // namespace Project::Scripts
