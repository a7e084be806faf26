#pragma once
// The contract of a registry source as one table of fixture hives and what the catalogue
// reads from them, run against every source: the in-memory one natively and the Win32 one
// under Wine over a volatile hive mapped on HKEY_CLASSES_ROOT. No test framework here.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/class_table.h"
#include "catalogue/typelib_lookup.h"
#include "platform/registry_source.h"

namespace tessaline::test {

struct FixtureValue {
    std::uint32_t type;  // a registry value type: 1 REG_SZ, 2 REG_EXPAND_SZ, 3 REG_BINARY, ...
    std::string bytes;   // as stored, one byte an ANSI character
};

// One key of a fixture hive, its path relative to the root. Parents come before their
// subkeys.
struct FixtureKey {
    Text path;
    std::optional<FixtureValue> value;  // the default value
    bool openable = true;               // false: denies every access to the key
};

// Open path from the root and read its default value.
struct ReadExpectation {
    Text path;
    platform::Status open = platform::status_ok;
    platform::Status read = platform::status_ok;  // only when the open succeeds
    Text data;                                    // only when the read succeeds
};

// Enumerate the subkeys of path until a status other than success or error_more_data.
struct ListingExpectation {
    Text path;
    std::vector<Text> entries;  // each name, or "#" and the decimal status of a failure
};

struct LookupExpectation {
    Text identifier;
    catalogue::Version version;
    Text file;  // find_typelib_file with the platforms of a 64-bit build
};

struct RegistryCase {
    const char* name;
    std::vector<FixtureKey> fixture;
    std::vector<ReadExpectation> reads;
    std::vector<ListingExpectation> listings;
    std::optional<std::vector<catalogue::ClassRecord>> scan;  // scan_registry's records, in order
    std::vector<LookupExpectation> lookups;
};

const std::vector<RegistryCase>& registry_cases();

// The fixture in the order a registry enumerates it: siblings ascending by name ignoring
// case, parents first. A source that enumerates keys in the order they were made is
// loaded in this order to enumerate as the Windows registry does.
std::vector<FixtureKey> in_registry_order(const std::vector<FixtureKey>& fixture);

// One line of a case's expectations: what it is, the expected text and the source's.
struct Outcome {
    std::string what;
    std::string expected;
    std::string actual;
};

// Every expectation of the case checked against a source that holds its fixture.
std::vector<Outcome> check_case(const RegistryCase& c, platform::RegistrySource& source);

}  // namespace tessaline::test
