#pragma once
// Services for the window's logic in a benchmark: a component that holds no library, so
// that a selection inspects nothing, and a clipboard that takes nothing.
#include <memory>
#include <vector>

#include "platform/clipboard.h"
#include "platform/type_library.h"

namespace tessaline::bench {

// A component that holds no library: the first selection inspects nothing.
struct NoLibrary final : platform::TypeLibrary {
    Text file_path() override { return {}; }
    void set_file_path(const Text&) override { throw platform::ComponentFailure("no library"); }
    std::vector<platform::CoClassEntry> coclass_entries() override { return {}; }
    std::vector<platform::InterfaceEntry> interface_entries() override { return {}; }
    platform::LibraryVersion version() override { return {}; }
    std::vector<platform::ConstantEntry> constant_groups() override { return {}; }
    Text help_text(std::int32_t) override { return {}; }
    void set_type_filter(platform::TypeFlags, std::int32_t, std::int32_t) override {}
    void set_member_filter(platform::FuncFlags, platform::VarFlags) override {}
    platform::SearchHandle make_search(const Text&, platform::SearchKind) override {
        throw platform::ComponentFailure("no library");
    }
    std::vector<platform::MemberHit> find_members(platform::SearchHandle, std::int32_t) override {
        return {};
    }
    platform::MemberDetail member_detail(platform::SearchHandle, platform::InvokeKind,
                                         std::int32_t, std::int32_t) override {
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

}  // namespace tessaline::bench
