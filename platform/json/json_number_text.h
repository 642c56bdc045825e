// Number text shared by the JSON writer and the document model: the general format with a fixed
// number of significant digits, and tolerant parsing of numbers held in strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::json_text {

// Room for any text written by the functions below.
inline constexpr size_t kNumberBufferSize = 40;

// General format with at most `precision` (1..17) significant digits: plain notation when the
// decimal exponent is at least -4 and below the precision, otherwise scientific with 'E', a sign
// and at least two exponent digits ("1E+20", "1.5E-05"); no trailing zeros in the fraction.
// Exact decimal rounding of the binary value, ties to even. NaN and infinities give "NaN",
// "Infinity" and "-Infinity". Returns the length written into buf.
size_t FormatGeneral(double value, int precision, char* buf);

size_t FormatFloat(float value, char* buf);
inline size_t FormatDouble(double value, char* buf) { return FormatGeneral(value, 15, buf); }
std::string FloatText(float value);
std::string DoubleText(double value);

// Invariant parsing of text that holds a number: surrounding white space and a leading '+' or
// '-' are allowed; the floating forms also take a fraction and an exponent. Anything else, or a
// value that does not fit the type, gives nothing.
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<int64_t> ParseLong(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// "true" / "false" in any case, surrounding white space allowed.
std::optional<bool> ParseBool(std::string_view text);

// White space as the JSON reader and the number parsers know it: the blank and codes 9 to 13.
inline bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
std::string_view Trim(std::string_view text);

}  // namespace platform::json_text
