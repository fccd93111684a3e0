#pragma once
// Floating-point numbers to and from text, with the meaning of std::to_chars and std::from_chars.
// Where the standard library has them for floating point (libstdc++) they are used as they are; the
// browser build's libc++ lacks them, and there the portable forms below, built on the C library's
// printf and strtod in the C locale, stand in. The portable forms are compiled everywhere, so the
// desktop tests hold them to the standard's answers.

#include <charconv>
#include <system_error>

namespace Platform {

class NumberText {
public:
    // The shortest text that reads back as the same value (std::to_chars without a format).
    static std::to_chars_result Shortest(char* first, char* last, double value);
    static std::to_chars_result Shortest(char* first, char* last, float value);
    // The fewest significant digits that read back as the value, written as printf's %g writes
    // (std::to_chars with chars_format::general and no precision).
    static std::to_chars_result ShortestGeneral(char* first, char* last, double value);
    // printf's %.*f and %.*g (std::to_chars with chars_format::fixed or ::general and a precision).
    static std::to_chars_result Fixed(char* first, char* last, double value, int precision);
    static std::to_chars_result General(char* first, char* last, double value, int precision);
    // A decimal number at the start of [first, last) (std::from_chars with chars_format::general):
    // no leading blanks, no '+', no hexadecimal; "inf" and "nan" read.
    static std::from_chars_result Parse(const char* first, const char* last, double& value);
    static std::from_chars_result Parse(const char* first, const char* last, float& value);

    // The stand-ins, whatever the library has.
    static std::to_chars_result PortableShortest(char* first, char* last, double value);
    static std::to_chars_result PortableShortest(char* first, char* last, float value);
    static std::to_chars_result PortableShortestGeneral(char* first, char* last, double value);
    static std::to_chars_result PortableFixed(char* first, char* last, double value, int precision);
    static std::to_chars_result PortableGeneral(char* first, char* last, double value, int precision);
    static std::from_chars_result PortableParse(const char* first, const char* last, double& value);
    static std::from_chars_result PortableParse(const char* first, const char* last, float& value);
};

} // namespace Platform
