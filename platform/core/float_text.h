// Numbers as text both ways, as std::to_chars and std::from_chars do, also where the standard
// library has neither for floating point (libc++ 13 of the browser build).
#pragma once

#include <string>
#include <string_view>

namespace rr {

// The shortest decimal text that reads back as the same number: 1, 2.9, 0.5, 1e+30.
std::string shortestText(float value);
std::string shortestText(double value);

// The whole of `text` read as a decimal number in from_chars' general format (no leading space,
// no '+', no hexadecimal); false, with `out` unchanged, when it is not one or is out of range.
bool readNumber(std::string_view text, float& out);
bool readNumber(std::string_view text, double& out);

// The same made without to_chars and from_chars, from printf and strtod: what the two above use
// where the standard library has no floating-point charconv. Built everywhere, so that they are
// tested against charconv where it exists.
std::string shortestTextByPrintf(float value);
std::string shortestTextByPrintf(double value);
bool readNumberByStrtod(std::string_view text, float& out);
bool readNumberByStrtod(std::string_view text, double& out);

}  // namespace rr
