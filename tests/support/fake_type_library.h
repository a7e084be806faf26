#pragma once
// A type-information component made of plain data, with failures on demand and a log of
// the calls made, for tests of class inspection and of the window.
//
//   FakeReader reader;
//   FakeLibraryContent& lib = reader.files[L"C:\\x.dll"];
//   lib.coclasses = {{L"Thing", L"{0000000A-0000-0000-0000-000000000000}"}};
//   lib.types[L"Thing"].members = {method(L"Run", InvokeKind::INVOKE_FUNC, {}, scalar(vt_void))};
//   lib.fail.make_search.insert({L"Thing", search_events});
//   ... show_class(...) with `reader` as the TypeLibReader ...
//   EXPECT_EQ(reader.calls, (std::vector<Text>{L"library_from_file C:\\x.dll", ...}));
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/type_library.h"

namespace tessaline::test {

// One hit of a search with the details that member_detail answers for it. A detail's
// Fallible fields may be failed; detail_fails makes member_detail itself fail.
struct FakeMember {
    platform::MemberHit hit;
    platform::MemberDetail detail;
    bool detail_fails = false;
};

// The hits of a type per kind of search.
struct FakeType {
    std::vector<FakeMember> members;    // kind 1
    std::vector<FakeMember> events;     // kind 2
    std::vector<FakeMember> constants;  // kind 4
};

// Operations of a library that fail on demand. A search names (type name, kind).
struct FakeFailures {
    bool library_from_file = false;  // the reader cannot load this file
    bool set_file_path = false;      // a library cannot load this file
    bool file_path = false;
    bool coclass_entries = false;
    bool constant_groups = false;
    bool help_text = false;
    bool type_filter = false;
    bool member_filter = false;
    std::set<std::pair<Text, std::int32_t>> make_search;
    std::set<std::pair<Text, std::int32_t>> find_members;
};

// What one file holds. A search for a name that `types` lacks fails. member_detail finds
// the hit of its search by invocation kind and member id: give the hits of one search
// distinct ids (an ambiguous lookup throws std::logic_error, a fault of the test).
struct FakeLibraryContent {
    platform::LibraryVersion version;
    std::vector<platform::CoClassEntry> coclasses;
    std::vector<platform::InterfaceEntry> interfaces;
    std::vector<platform::ConstantEntry> constant_groups;
    Text help_text;
    std::map<Text, FakeType> types;
    FakeFailures fail;
};

// Files by path. A path that `files` lacks holds no library: opening it fails as
// "no such file". Every call of the reader and
// of its libraries is appended to `calls` as the operation's name and its arguments,
// separated by blanks; libraries write into the log of the reader that made them, so the
// reader must outlive them.
struct FakeReader : platform::TypeLibReader {
    std::map<Text, FakeLibraryContent> files;
    std::vector<Text> calls;

    std::unique_ptr<platform::TypeLibrary> library_from_file(const Text& path) override;
    std::unique_ptr<platform::TypeLibrary> new_library() override;
};

// The calls of the log that begin with `operation` (e.g. L"make_search").
std::vector<Text> calls_of(const FakeReader& reader, const Text& operation);

// Type descriptions: a base type (its sample value of that type), an array of one, and a
// named type (nothing for a name that cannot be had).
platform::TypeDetail scalar(std::uint16_t vt);
platform::TypeDetail array_of(std::uint16_t vt);
platform::TypeDetail named(std::optional<Text> name, std::uint32_t type_code = 0);

platform::ParamDetail param(const Text& name, platform::TypeDetail type);
platform::ParamDetail optional_param(const Text& name, platform::TypeDetail type);
platform::ParamDetail default_param(const Text& name, platform::TypeDetail type,
                                    platform::Variant default_value);

// Hits with full details: help text, parameters (optional count 0 unless given), type.
FakeMember method(const Text& name, platform::InvokeKind invoke_kind,
                  std::vector<platform::ParamDetail> params, platform::TypeDetail result,
                  const Text& help = L"", std::int32_t member_id = 0);
FakeMember constant(const Text& name, platform::Variant value, const Text& help = L"",
                    std::int32_t member_id = 0);

platform::Variant integer(std::uint16_t vt, std::int64_t value);
platform::Variant real(std::uint16_t vt, double value);
platform::Variant string(const Text& text);

}  // namespace tessaline::test
