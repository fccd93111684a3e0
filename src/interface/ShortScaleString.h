#pragma once
// Numbers in short scale for the coin counter: "1.234 M" or "1.5 thousand". Static tables, built
// once; the separators come from the current locale unless a test sets them.

#include <array>
#include <string>
#include <string_view>

namespace Project::Scripts {

class ShortScaleString {
public:
    struct NumberFormat {
        std::string groupSeparator = ",";
        std::string decimalSeparator = ".";
    };

    static const std::array<std::string_view, 101> ShortScaleReference;
    static const std::array<std::string_view, 11> ShortScaleSymbolReference;

    static std::string ParseDouble(double value, int precision, double startShortScale, bool useSymbol);
    static std::string ParseFloat(float value, int precision, float startShortScale, bool useSymbol);
    static std::string ParseInt(int value, int precision, int startShortScale, bool useSymbol);

    // The separators in use; by default the environment's locale, or "," and "." where it has none.
    static const NumberFormat& CurrentFormat();
    static void SetFormat(NumberFormat format);

private:
    // Writes a value already cut to `precision` digits with the pattern "#,#." plus that many "#".
    static std::string Write(double value, int precision);
};

} // namespace Project::Scripts
