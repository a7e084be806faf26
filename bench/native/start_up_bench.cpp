// Start-up of the window's logic (scan, grouping, tree, first selection) over a large
// in-memory registry, next to a bare pass that makes only the registry calls of the scan.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "platform/memory/memory_registry.h"
#include "platform/memory/portable_variant.h"
#include "ui/main_window.h"
#include "ui/start_up.h"

namespace tessaline {
namespace {

using platform::KeyHandle;
using platform::MemoryRegistry;
using platform::status_ok;

// About `keys` keys under the root: three in ten are ProgIDs of keys / 5 classes (every
// other class has a versioned ProgID too); the rest have no CLSID subkey, like file types.
std::unique_ptr<MemoryRegistry> make_registry(int keys) {
    auto registry = std::make_unique<MemoryRegistry>();
    const int classes = keys / 5;
    for (int c = 0; c < classes; ++c) {
        const auto n = std::to_wstring(c);
        const auto clsid =
            L"{" + std::wstring(8 - n.size(), L'0') + n + L"-0000-0000-0000-000000000000}";
        const auto progid = L"Server" + std::to_wstring(c / 10) + L".Class" + n;
        registry->set(progid + L"\\CLSID", to_utf8(clsid));
        if (c % 2 == 0) registry->set(progid + L".1\\CLSID", to_utf8(clsid));
        const auto key = L"CLSID\\" + clsid;
        registry->set(key, "Class " + to_utf8(n));
        registry->set(key + L"\\Version", "1.0");
        registry->set(key + L"\\InprocServer32",
                      "C:\\servers\\server" + std::to_string(c / 10) + ".dll");
        registry->set(key + L"\\TypeLib",
                      "{10000000-0000-0000-0000-" + std::to_string(100000000000 + c / 10) + "}");
    }
    for (int e = 0; e < keys - classes * 3 / 2; ++e)
        registry->set(L".ext" + std::to_wstring(e), "file");
    return registry;
}

MemoryRegistry& registry_of(int keys) {
    static std::map<int, std::unique_ptr<MemoryRegistry>> made;
    auto& registry = made[keys];
    if (!registry) registry = make_registry(keys);
    return *registry;
}

// A component that holds no library: the first selection inspects nothing.
struct NoLibrary final : platform::TypeLibrary {
    Text file_path() override { return {}; }
    void set_file_path(const Text&) override { throw platform::ComponentFailure("no library"); }
    std::vector<platform::CoClassEntry> coclass_entries() override { return {}; }
    std::vector<platform::ConstantEntry> constant_groups() override { return {}; }
    Text help_text(std::int32_t) override { return {}; }
    void set_type_filter(std::int32_t, std::int32_t, std::int32_t) override {}
    void set_member_filter(std::int32_t, std::int32_t) override {}
    platform::SearchHandle make_search(const Text&, std::int32_t) override {
        throw platform::ComponentFailure("no library");
    }
    std::vector<platform::MemberHit> find_members(platform::SearchHandle, std::int32_t) override {
        return {};
    }
    platform::MemberDetail member_detail(platform::SearchHandle, std::int32_t, std::int32_t,
                                         std::int32_t) override {
        throw platform::ComponentFailure("no library");
    }
};

struct NoLibraries final : platform::TypeLibReader {
    std::unique_ptr<platform::TypeLibrary> library_from_file(const Text&) override {
        throw platform::ComponentFailure("no library");
    }
    std::unique_ptr<platform::TypeLibrary> new_library() override {
        return std::make_unique<NoLibrary>();
    }
};

struct NoClipboard final : platform::Clipboard {
    bool replace_text(const Text&) override { return false; }
};

// One read of a default value as the scan makes it: open the subkey, read, close.
void read_value(MemoryRegistry& registry, KeyHandle key, const Text& subkey, Text& data) {
    KeyHandle opened = 0;
    if (registry.open_key(key, subkey, opened) != status_ok) return;
    registry.read_default(opened, data);
    registry.close_key(opened);
}

// The registry calls of the scan and nothing else.
std::size_t bare_registry_pass(MemoryRegistry& registry) {
    std::size_t servers = 0;
    KeyHandle root = 0;
    if (registry.open_key(platform::classes_root, L"", root) != status_ok) return 0;
    Text name;
    for (std::uint32_t index = 0; registry.enumerate_subkey(root, index, name) == status_ok;
         ++index) {
        KeyHandle progid = 0;
        if (registry.open_key(root, name, progid) != status_ok) continue;
        Text clsid, description, version, file, typelib;
        KeyHandle clsid_key = 0;
        if (registry.open_key(progid, L"CLSID", clsid_key) == status_ok) {
            const bool read = registry.read_default(clsid_key, clsid) == status_ok;
            registry.close_key(clsid_key);
            KeyHandle class_key = 0;
            if (read && registry.open_key(root, L"CLSID\\" + clsid.substr(0, clsid.find(L'\0')),
                                          class_key) == status_ok) {
                registry.read_default(class_key, description);
                read_value(registry, class_key, L"Version", version);
                read_value(registry, class_key, L"InprocServer32", file);
                read_value(registry, class_key, L"TypeLib", typelib);
                registry.close_key(class_key);
                ++servers;
            }
        }
        registry.close_key(progid);
    }
    registry.close_key(root);
    return servers;
}

void BM_BareRegistryPass(benchmark::State& state) {
    auto& registry = registry_of(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(bare_registry_pass(registry));
}

void BM_StartUp(benchmark::State& state) {
    auto& registry = registry_of(static_cast<int>(state.range(0)));
    NoLibraries reader;
    platform::PortableVariants variants;
    NoClipboard clipboard;
    for (auto _ : state) {
        ui::MainWindow window({registry, reader, variants, clipboard});
        ui::Form_Load(window);
        benchmark::DoNotOptimize(window.TreeView.nodes.size());
    }
}

BENCHMARK(BM_BareRegistryPass)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaline
