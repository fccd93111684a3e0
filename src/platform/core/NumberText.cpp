/*
 * Writes floats and doubles into a caller's character range and reads them back, reporting failure
 * by error code as the standard conversions do. At compile time the short public names bind either
 * to the standard library or to the Portable forms, which always exist. Portable writing ends in
 * Print, which does the bounds check; shortest output first passes through ShortestAny, which
 * searches for the digits and picks a spelling. Portable reading goes through ParseAny, where
 * NumberEnd settles how much text counts as a number before the C library converts it. Nothing is
 * kept between calls.
 */
#include "platform/core/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace Platform {

namespace {

// printf's output into [first, last), or value_too_large when it does not fit.
template <class... Args>
std::to_chars_result Print(char* first, char* last, const char* format, Args... args) {
    // snprintf ends its output with a null character, which to_chars never writes, so the text is
    // built here and only its characters are copied. A range exactly as long as the text is
    // therefore enough.
    char buffer[512];
    int length = std::snprintf(buffer, sizeof buffer, format, args...);
    if (length < 0 || length >= static_cast<int>(sizeof buffer) || length > last - first) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, buffer, static_cast<size_t>(length));
    return {first + length, std::errc()};
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The word must be given in lower case, since only the input's letters are folded. The length test
// comes first so that nothing at or beyond last is read.
bool StartsWithWord(const char* at, const char* last, const char* word) {
    size_t length = std::strlen(word);
    if (static_cast<size_t>(last - at) < length) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        char c = at[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != word[i]) {
            return false;
        }
    }
    return true;
}

// Where the decimal number at `first` ends (first itself when there is none), as from_chars reads:
// an optional minus, digits with an optional point, an optional exponent with digits; or the words
// inf, infinity and nan.
const char* NumberEnd(const char* first, const char* last) {
    const char* at = first;
    if (at != last && *at == '-') {
        ++at;
    }
    // The longer word is tried first; otherwise "infinity" would match "inf" and leave "inity"
    // unread.
    if (StartsWithWord(at, last, "infinity")) {
        return at + 8;
    }
    if (StartsWithWord(at, last, "inf") || StartsWithWord(at, last, "nan")) {
        return at + 3;
    }
    const char* digits = at;
    while (at != last && IsDigit(*at)) {
        ++at;
    }
    // Digits on either side of the point are enough: "5." and ".5" are numbers, while "." or a
    // lone "-" is not and yields first.
    bool any = at != digits;
    if (at != last && *at == '.') {
        const char* fraction = ++at;
        while (at != last && IsDigit(*at)) {
            ++at;
        }
        any = any || at != fraction;
    }
    if (!any) {
        return first;
    }
    // The exponent is taken only once a digit follows it. "2e+" ends after the 2, leaving "e+" to
    // the caller, while "2e+3" is read whole.
    if (at != last && (*at == 'e' || *at == 'E')) {
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) {
            ++exponent;
        }
        const char* exponentDigits = exponent;
        while (exponent != last && IsDigit(*exponent)) {
            ++exponent;
        }
        if (exponent != exponentDigits) {
            at = exponent;
        }
    }
    return at;
}

// On success or a range error the returned pointer is past the number; when there is no number it
// is first. The value is written only on success.
template <class T>
std::from_chars_result ParseAny(const char* first, const char* last, T& value) {
    const char* end = NumberEnd(first, last);
    if (end == first) {
        return {first, std::errc::invalid_argument};
    }
    // strtof and strtod need a terminating null, which the caller's range need not have. The copy
    // also holds them to what NumberEnd accepted: "0x10" is cut to "0", so it isn't read as
    // hexadecimal.
    std::string text(first, end);
    // The C functions set errno on a range error but don't clear it on success, so an old ERANGE
    // would otherwise be taken for this call's.
    errno = 0;
    char* stop = nullptr;
    T parsed;
    // A float is converted straight from the text, because going through double would round twice
    // and could land on a neighbouring float.
    if constexpr (std::is_same_v<T, float>) {
        parsed = std::strtof(text.c_str(), &stop);
    } else {
        parsed = std::strtod(text.c_str(), &stop);
    }
    // Spelt-out infinities are values; an overflow, or an underflow to zero, is a range error and
    // leaves the value as it was.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) {
        return {end, std::errc::result_out_of_range};
    }
    value = parsed;
    return {end, std::errc()};
}

// The fewest significant digits that read back as the value. Without a format, to_chars writes the
// shorter of the plain and the exponent spelling (the plain one on a tie); in the general format, the
// exponent spelling when the exponent is below -4 or at least 6, as %g's default precision would.
template <class T>
std::to_chars_result ShortestAny(char* first, char* last, T value, bool general = false) {
    // NaN, the infinities and zero leave here, as the digit search below needs a finite nonzero
    // value. Signs are read with signbit where a comparison can't see them: -0 equals 0.
    if (std::isnan(value)) {
        return Print(first, last, "%s", std::signbit(value) ? "-nan" : "nan");
    }
    if (std::isinf(value)) {
        return Print(first, last, "%s", value < 0 ? "-inf" : "inf");
    }
    if (value == 0) {
        return Print(first, last, "%s", std::signbit(value) ? "-0" : "0");
    }
    // Nine significant digits identify any float and seventeen any double, so the search can stop
    // there without a read-back test.
    constexpr int MostDigits = std::is_same_v<T, float> ? 9 : 17;
    char scientific[64];
    int digits = 1;
    for (; digits < MostDigits; ++digits) {
        // %e counts the digits after the point, hence one less than the significant digits. 0.25
        // fails with one digit and succeeds with two, as "2.5e-01".
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        T back;
        if constexpr (std::is_same_v<T, float>) {
            back = std::strtof(scientific, nullptr);
        } else {
            back = std::strtod(scientific, nullptr);
        }
        if (back == value) {
            break;
        }
    }
    // Needed when the loop ran out: the buffer then still holds the text with one digit too few.
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    // "-d.ddde-05": split into sign, digits and exponent.
    std::string text(scientific);
    bool negative = text[0] == '-';
    size_t e = text.find('e');
    std::string mantissa;
    for (size_t i = negative ? 1 : 0; i < e; ++i) {
        if (text[i] != '.') {
            mantissa += text[i];
        }
    }
    // For 1.5e-07 the mantissa is now "15" and the exponent -7, meaning a point after the first
    // digit, moved seven places left.
    int exponent = std::atoi(text.c_str() + e + 1);
    // to_chars writes the exponent with at least two digits: 1e+20, 1.5e-07.
    std::string sci = mantissa.substr(0, 1);
    if (mantissa.size() > 1) {
        sci += "." + mantissa.substr(1);
    }
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    sci += exponentText;
    std::string plain;
    int count = static_cast<int>(mantissa.size());
    // Three places for the point: 0.05 (digits 5, exponent -2) gets one zero after "0."; 1500
    // (digits 15, exponent 3) gets two zeros at the end; 12.5 (digits 125, exponent 1) is split
    // after two digits.
    if (exponent < 0) {
        plain = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    } else if (exponent + 1 >= count) {
        plain = mantissa + std::string(static_cast<size_t>(exponent + 1 - count), '0');
    } else {
        plain = mantissa.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                mantissa.substr(static_cast<size_t>(exponent + 1));
    }
    // 10000 ties with 1e+04 at five characters and stays plain, while 100000 is longer than 1e+05
    // and gives way. In the general format 100000 stays plain and 1000000 becomes 1e+06. The sign
    // is left out of both lengths, so it can't sway the choice.
    bool plainOne = general ? exponent >= -4 && exponent < 6 : plain.size() <= sci.size();
    const std::string& chosen = plainOne ? plain : sci;
    return Print(first, last, "%s%s", negative ? "-" : "", chosen.c_str());
}

} // namespace

std::to_chars_result NumberText::PortableShortest(char* first, char* last, double value) {
    return ShortestAny(first, last, value);
}

// A separate overload keeps the value a float during the search: 0.1f comes out as 0.1, where its
// widened double would need many more digits.
std::to_chars_result NumberText::PortableShortest(char* first, char* last, float value) {
    return ShortestAny(first, last, value);
}

std::to_chars_result NumberText::PortableShortestGeneral(char* first, char* last, double value) {
    return ShortestAny(first, last, value, true);
}

// The precision counts digits after the point, so 2.5 with precision 2 gives 2.50.
std::to_chars_result NumberText::PortableFixed(char* first, char* last, double value, int precision) {
    return Print(first, last, "%.*f", precision, value);
}

// Here the precision counts significant digits, and %g drops trailing zeros: 2.5 with precision 4
// stays 2.5.
std::to_chars_result NumberText::PortableGeneral(char* first, char* last, double value, int precision) {
    return Print(first, last, "%.*g", precision, value);
}

std::from_chars_result NumberText::PortableParse(const char* first, const char* last, double& value) {
    return ParseAny(first, last, value);
}

std::from_chars_result NumberText::PortableParse(const char* first, const char* last, float& value) {
    return ParseAny(first, last, value);
}

#if defined(__cpp_lib_to_chars)

// The library announces floating-point support through the macro tested above. The calls go
// straight through, so its pointer and error code reach the caller unchanged.
std::to_chars_result NumberText::Shortest(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}

std::to_chars_result NumberText::Shortest(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}

std::to_chars_result NumberText::ShortestGeneral(char* first, char* last, double value) {
    return std::to_chars(first, last, value, std::chars_format::general);
}

std::to_chars_result NumberText::Fixed(char* first, char* last, double value, int precision) {
    return std::to_chars(first, last, value, std::chars_format::fixed, precision);
}

std::to_chars_result NumberText::General(char* first, char* last, double value, int precision) {
    return std::to_chars(first, last, value, std::chars_format::general, precision);
}

// The general format takes both plain and exponent spellings, matching what NumberEnd accepts.
std::from_chars_result NumberText::Parse(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}

std::from_chars_result NumberText::Parse(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}

#else

// Without library support the same public names lead to the portable forms, so callers need no
// condition of their own.
std::to_chars_result NumberText::Shortest(char* first, char* last, double value) {
    return PortableShortest(first, last, value);
}

std::to_chars_result NumberText::Shortest(char* first, char* last, float value) {
    return PortableShortest(first, last, value);
}

std::to_chars_result NumberText::ShortestGeneral(char* first, char* last, double value) {
    return PortableShortestGeneral(first, last, value);
}

std::to_chars_result NumberText::Fixed(char* first, char* last, double value, int precision) {
    return PortableFixed(first, last, value, precision);
}

std::to_chars_result NumberText::General(char* first, char* last, double value, int precision) {
    return PortableGeneral(first, last, value, precision);
}

std::from_chars_result NumberText::Parse(const char* first, const char* last, double& value) {
    return PortableParse(first, last, value);
}

std::from_chars_result NumberText::Parse(const char* first, const char* last, float& value) {
    return PortableParse(first, last, value);
}

#endif

} // namespace Platform
