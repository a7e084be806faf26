#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/text.h"

namespace tessaline {
namespace {

TEST(TextOrder, SortsFoldedThenOrdinal) {
    struct Case {
        std::vector<Text> input;
        std::vector<Text> expected;
    };
    const Case cases[] = {
        {{L"b", L"A", L"a", L"B"}, {L"A", L"a", L"B", L"b"}},
        {{L"MSXML2.b", L"Msxml2.A", L"MSXML2.A"}, {L"MSXML2.A", L"Msxml2.A", L"MSXML2.b"}},
        // "_" lies between upper and lower case letters ordinally: folding puts it after both.
        {{L"a_", L"ab", L"AB"}, {L"AB", L"ab", L"a_"}},
        {{L"A.B.1", L"A.B", L"A"}, {L"A", L"A.B", L"A.B.1"}},
        {{L"\u00e9", L"\u00c9", L"E"}, {L"E", L"\u00c9", L"\u00e9"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        auto actual = c.input;
        std::stable_sort(actual.begin(), actual.end(), text_less);
        EXPECT_EQ(actual, c.expected) << "input starts " << to_utf8(c.input.empty() ? L"" : c.input[0]);
    }
}

TEST(TextOrder, Utf8RoundTrip) {
    const Text texts[] = {L"", L"abc", L"\u00e4\u20ac", L"tab\there"};
    for (const auto& t : texts) EXPECT_EQ(from_utf8(to_utf8(t)), t);
    EXPECT_EQ(to_utf8(L"\u00e4\u20ac"), "\xc3\xa4\xe2\x82\xac");
}

}  // namespace
}  // namespace tessaline
