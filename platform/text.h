#pragma once
// Texts of the core: Unicode strings, one wchar_t a character (UTF-16 on Windows).
#include <string>

namespace tessaline {

using Text = std::wstring;

// Upper-case fold of one character, the same on every machine and in every locale:
// ASCII, Latin-1, Greek and Cyrillic letters; every other character stays as it is.
wchar_t fold_upper(wchar_t c);
Text fold_upper(const Text& text);

// The one text order of the program: ascending by the texts folded to upper case and
// compared ordinally (as Windows compares registry names); texts equal so are ordered
// by their exact ordinal comparison.
bool text_less(const Text& a, const Text& b);

// True when the texts are equal ignoring case by fold_upper.
bool equal_ignoring_case(const Text& a, const Text& b);

// UTF-8 for output and files; the core itself never needs it.
std::string to_utf8(const Text& text);
Text from_utf8(const std::string& bytes);

}  // namespace tessaline
