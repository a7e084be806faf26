#pragma once
// The catalogue benchmark's registry and the two passes timed over it: the catalogue's own
// (scan, mark_groups, build_tree) and a bare loop that makes the same registry calls and
// builds nothing. Shared by the benchmarks, native and under Wine.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/class_tree.h"
#include "catalogue/registry_scan.h"
#include "tests/support/registry_cases.h"

namespace tessaline::bench {

// root_keys keys under the root, listed in the registry's order: three in ten are ProgIDs
// of root_keys / 5 classes (every other class also has a versioned ProgID), one is CLSID,
// the rest are file-type keys without a CLSID subkey. One class in ten has only a local
// server, so that the scan tries all three server entries.
inline std::vector<test::FixtureKey> catalogue_fixture(int root_keys) {
    auto sz = [](const Text& path, const std::string& text) {
        return test::FixtureKey{path, test::FixtureValue{1, text + '\0'}, true};
    };
    const int classes = root_keys / 5;
    std::vector<std::pair<Text, std::vector<test::FixtureKey>>> roots;  // a root key and its tree
    std::vector<test::FixtureKey> class_keys;
    for (int c = 0; c < classes; ++c) {
        char clsid_bytes[40];
        std::snprintf(clsid_bytes, sizeof clsid_bytes, "{%08X-0000-0000-0000-000000000000}", c);
        const std::string clsid = clsid_bytes;
        const Text wide_clsid(clsid.begin(), clsid.end());
        const Text progid = L"Server" + std::to_wstring(c / 10) + L".Class" + std::to_wstring(c);
        roots.push_back({progid, {test::FixtureKey{progid, std::nullopt, true}, sz(progid + L"\\CLSID", clsid)}});
        if (c % 2 == 0)
            roots.push_back({progid + L".1",
                             {test::FixtureKey{progid + L".1", std::nullopt, true}, sz(progid + L".1\\CLSID", clsid)}});
        const Text key = L"CLSID\\" + wide_clsid;
        const std::string server = "C:\\servers\\server" + std::to_string(c / 10);
        class_keys.push_back(sz(key, "Class " + std::to_string(c)));
        if (c % 10 == 9)
            class_keys.push_back(sz(key + L"\\LocalServer32", server + ".exe"));
        else
            class_keys.push_back(sz(key + L"\\InprocServer32", server + ".dll"));
        class_keys.push_back(sz(key + L"\\TypeLib", "{10000000-0000-0000-0000-" + std::to_string(100000000000 + c / 10) + "}"));
        class_keys.push_back(sz(key + L"\\Version", "1.0"));
    }
    class_keys.insert(class_keys.begin(), test::FixtureKey{L"CLSID", std::nullopt, true});
    roots.push_back({L"CLSID", std::move(class_keys)});
    for (int e = 0; static_cast<int>(roots.size()) < root_keys; ++e) {
        const Text name = L".ext" + std::to_wstring(e);
        roots.push_back({name, {sz(name, "file")}});
    }
    std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return text_less(a.first, b.first); });
    std::vector<test::FixtureKey> keys;
    for (auto& root : roots)
        for (auto& k : root.second) keys.push_back(std::move(k));
    return keys;
}

// One read of a default value as the scan makes it: open the subkey, read, close.
inline bool bare_read(platform::RegistrySource& registry, platform::KeyHandle key, const Text& subkey, Text& data) {
    platform::KeyHandle opened = 0;
    if (registry.open_key(key, subkey, opened) != platform::status_ok) return false;
    const bool read = registry.read_default(opened, data) == platform::status_ok;
    registry.close_key(opened);
    return read;
}

// The registry calls of scan_registry, in the same order, and nothing else: no record,
// no text beyond the names and paths the calls take. Gives the number of classes found.
inline std::size_t bare_registry_calls(platform::RegistrySource& registry) {
    static const Text servers[] = {L"InprocServer32", L"InprocHandler32", L"LocalServer32"};
    static const Text clsid_subkey = L"CLSID", version = L"Version", typelib = L"TypeLib";
    std::size_t found = 0;
    platform::KeyHandle root = 0;
    if (registry.open_key(platform::classes_root, Text(), root) != platform::status_ok) return 0;
    Text name, clsid, data;
    for (std::uint32_t index = 0;; ++index) {
        const auto status = registry.enumerate_subkey(root, index, name);
        if (status == platform::error_more_data) continue;
        if (status != platform::status_ok) break;
        platform::KeyHandle progid = 0;
        if (registry.open_key(root, name, progid) != platform::status_ok) continue;
        platform::KeyHandle class_key = 0;
        if (bare_read(registry, progid, clsid_subkey, clsid) &&
            registry.open_key(root, L"CLSID\\" + clsid.substr(0, clsid.find(L'\0')), class_key) ==
                platform::status_ok) {
            registry.read_default(class_key, data);
            bare_read(registry, class_key, version, data);
            for (const auto& server : servers)
                if (bare_read(registry, class_key, server, data)) {
                    ++found;
                    break;
                }
            bare_read(registry, class_key, typelib, data);
            registry.close_key(class_key);
        }
        registry.close_key(progid);
    }
    registry.close_key(root);
    return found;
}

// What the window does with the registry at start-up: scan, mark the groups and build the
// tree by ProgID, into an empty table and tree.
inline void catalogue_pass(platform::RegistrySource& registry, catalogue::ClassTable& table,
                           platform::TreeModel& tree) {
    catalogue::scan_registry(registry, table);
    catalogue::mark_groups(table);
    catalogue::build_tree(table, tree, catalogue::Grouping::progid, {});
}

}  // namespace tessaline::bench
