/*
 * Answers type-library queries from plain data that a test has put into the reader's file table,
 * and records the calls in the reader's shared log. A library starts from the reader, searches are
 * opened on it by type name and kind, and the handle of a search then leads to its hits and their
 * details. The log entry is written before a requested failure is thrown, so a test sees failed
 * attempts too. The free functions at the end build the types, parameters, members and values that
 * fill the table.
 */
#include "tests/support/fake_type_library.h"

#include <stdexcept>
#include <string>

namespace tessaline::test {
namespace {

using platform::ComponentFailure;

Text number(std::int64_t value) { return std::to_wstring(value); }

// A library as loaded from one file of the reader; it copies the file's content on load.
class FakeLibrary final : public platform::TypeLibrary {
public:
    FakeLibrary(FakeReader& reader, Text path, FakeLibraryContent content)
        : reader_(reader), path_(std::move(path)), content_(std::move(content)) {}

    Text file_path() override {
        log(L"file_path");
        if (content_.fail.file_path) throw ComponentFailure("file_path");
        return path_;
    }

    void set_file_path(const Text& path) override {
        log(L"set_file_path " + path);
        // Both checks come before any assignment, so a failed switch leaves the library with its
        // earlier path, content and searches.
        const auto file = reader_.files.find(path);
        if (file == reader_.files.end()) throw ComponentFailure("no such file");
        // The flag is taken from the file to be loaded, not from the content held now.
        if (file->second.fail.set_file_path) throw ComponentFailure("set_file_path");
        path_ = path;
        // The failure flags are part of the content, so from here on the new file's flags decide
        // what fails.
        content_ = file->second;
        // Old searches name types of the former content. Numbering restarts too: an old handle 1
        // is unknown until a new search is made, and then means that new one.
        searches_.clear();
    }

    std::vector<platform::CoClassEntry> coclass_entries() override {
        log(L"coclass_entries");
        if (content_.fail.coclass_entries) throw ComponentFailure("coclass_entries");
        return content_.coclasses;
    }

    std::vector<platform::InterfaceEntry> interface_entries() override {
        log(L"interface_entries");
        return content_.interfaces;
    }

    platform::LibraryVersion version() override {
        log(L"version");
        return content_.version;
    }

    std::vector<platform::ConstantEntry> constant_groups() override {
        log(L"constant_groups");
        if (content_.fail.constant_groups) throw ComponentFailure("constant_groups");
        return content_.constant_groups;
    }

    Text help_text(std::int32_t context) override {
        log(L"help_text " + number(context));
        if (content_.fail.help_text) throw ComponentFailure("help_text");
        return content_.help_text;
    }

    void set_type_filter(platform::TypeFlags type_flags, std::int32_t second,
                         std::int32_t third) override {
        log(L"set_type_filter " + number(platform::bits_of(type_flags)) + L" " + number(second) +
            L" " + number(third));
        if (content_.fail.type_filter) throw ComponentFailure("set_type_filter");
    }

    void set_member_filter(platform::FuncFlags function_flags,
                           platform::VarFlags variable_flags) override {
        log(L"set_member_filter " + number(platform::bits_of(function_flags)) + L" " +
            number(platform::bits_of(variable_flags)));
        if (content_.fail.member_filter) throw ComponentFailure("set_member_filter");
    }

    platform::SearchHandle make_search(const Text& type_name, platform::SearchKind kind) override {
        log(L"make_search " + type_name + L" " + number(kind));
        // A refused search is logged but gets no handle, so the numbering counts successful
        // searches only. The kind itself is not checked here; an unknown one fails when its hits
        // are asked for.
        if (!content_.types.contains(type_name) ||
            content_.fail.make_search.contains({type_name, kind}))
            throw ComponentFailure("make_search");
        searches_.push_back({type_name, kind});
        // Taken after the push, so the first handle is 1 and 0 stays invalid. If the second search
        // is for constants, its handle is 2 with the constants bit added.
        const auto index = static_cast<std::int32_t>(searches_.size());
        return kind == platform::search_constants ? (index | platform::constants_search_bit)
                                                  : index;
    }

    std::vector<platform::MemberHit> find_members(platform::SearchHandle search,
                                                  std::int32_t flags) override {
        // The log line needs the search's name and kind, so the handle is resolved first; an
        // unknown handle therefore throws without leaving a log entry.
        const auto& [name, kind] = search_of(search);
        log(L"find_members " + name + L" " + number(kind) + L" " + number(flags));
        if (content_.fail.find_members.contains({name, kind}))
            throw ComponentFailure("find_members");
        std::vector<platform::MemberHit> hits;
        for (const auto& member : hits_of(search)) hits.push_back(member.hit);
        return hits;
    }

    platform::MemberDetail member_detail(platform::SearchHandle search,
                                         platform::InvokeKind invoke_kind, std::int32_t member_id,
                                         std::int32_t fourth) override {
        const auto& [name, kind] = search_of(search);
        log(L"member_detail " + name + L" " + number(kind) + L" " +
            number(platform::bits_of(invoke_kind)) + L" " + number(member_id) + L" " +
            number(fourth));
        // The loop runs on after a match in order to detect a second one. Two methods of the same
        // invocation kind that both keep the default id 0 collide here, while a getter and a
        // setter may share an id.
        const FakeMember* found = nullptr;
        for (const auto& member : hits_of(search)) {
            if (member.hit.invoke_kind != invoke_kind || member.hit.member_id != member_id)
                continue;
            if (found) throw std::logic_error("two fake hits of one search share kind and id");
            found = &member;
        }
        // No matching hit and a hit marked as failing look the same to the caller.
        if (!found || found->detail_fails) throw ComponentFailure("member_detail");
        return found->detail;
    }

private:
    void log(Text call) { reader_.calls.push_back(std::move(call)); }

    // Drops the constants bit to get the position, counted from 1. With two searches made, handle
    // 2 gives the element at index 1 and handle 3 throws; 0 is refused before the subtraction
    // could wrap around. The reference holds only until the next search is added or the list is
    // cleared.
    const std::pair<Text, std::int32_t>& search_of(platform::SearchHandle search) const {
        const auto index = static_cast<std::size_t>(search & ~platform::constants_search_bit);
        if (index == 0 || index > searches_.size()) throw ComponentFailure("unknown search handle");
        return searches_[index - 1];
    }

    // The type lookup finds its entry because make_search admits only names present in the
    // content, and replacing the content clears the searches.
    const std::vector<FakeMember>& hits_of(platform::SearchHandle search) const {
        const auto& [name, kind] = search_of(search);
        const auto& type = content_.types.at(name);
        switch (kind) {
            case platform::search_members:
                return type.members;
            case platform::search_events:
                return type.events;
            case platform::search_constants:
                return type.constants;
        }
        throw ComponentFailure("unknown search kind");
    }

    // A reference, so that all libraries of one reader write into a single log in call order.
    FakeReader& reader_;
    Text path_;
    FakeLibraryContent content_;
    std::vector<std::pair<Text, std::int32_t>> searches_;  // by handle, from 1
};

}  // namespace

std::unique_ptr<platform::TypeLibrary> FakeReader::library_from_file(const Text& path) {
    calls.push_back(L"library_from_file " + path);
    const auto file = files.find(path);
    if (file == files.end()) throw ComponentFailure("no such file");
    if (file->second.fail.library_from_file) throw ComponentFailure("library_from_file");
    return std::make_unique<FakeLibrary>(*this, path, file->second);
}

// With no types in its content, every make_search on this library fails until set_file_path has
// loaded a file.
std::unique_ptr<platform::TypeLibrary> FakeReader::new_library() {
    calls.push_back(L"new_library");
    return std::make_unique<FakeLibrary>(*this, Text(), FakeLibraryContent());
}

// The blank after the name keeps a longer name from matching: "help" does not find "help_text 5".
// Arguments may be part of the operation, so "make_search Thing" finds the searches of that type
// for every kind.
std::vector<Text> calls_of(const FakeReader& reader, const Text& operation) {
    std::vector<Text> found;
    for (const auto& call : reader.calls)
        if (call == operation || call.starts_with(operation + L" ")) found.push_back(call);
    return found;
}

platform::TypeDetail scalar(std::uint16_t vt) {
    platform::TypeDetail type;
    type.type_code = vt;
    type.sample_value.type = vt;
    return type;
}

platform::TypeDetail array_of(std::uint16_t vt) {
    platform::TypeDetail type;
    type.type_code = vt | platform::vt_array;
    // The bitwise or yields at least an int, hence the cast back to 16 bits.
    type.sample_value.type = static_cast<std::uint16_t>(vt | platform::vt_array);
    return type;
}

// The sample value keeps its default, unlike in the two functions above.
platform::TypeDetail named(std::optional<Text> name, std::uint32_t type_code) {
    platform::TypeDetail type;
    type.type_code = type_code;
    type.named_type = std::move(name);
    return type;
}

platform::ParamDetail param(const Text& name, platform::TypeDetail type) {
    platform::ParamDetail detail;
    detail.name = name;
    detail.value_type = std::move(type);
    return detail;
}

platform::ParamDetail optional_param(const Text& name, platform::TypeDetail type) {
    auto detail = param(name, std::move(type));
    detail.optional_flag = 1;
    return detail;
}

// Leaves optional_flag as param made it; a test that wants both must set the flag itself.
platform::ParamDetail default_param(const Text& name, platform::TypeDetail type,
                                    platform::Variant default_value) {
    auto detail = param(name, std::move(type));
    detail.has_default = 1;
    detail.default_value = std::move(default_value);
    return detail;
}

FakeMember method(const Text& name, platform::InvokeKind invoke_kind,
                  std::vector<platform::ParamDetail> params, platform::TypeDetail result,
                  const Text& help, std::int32_t member_id) {
    FakeMember member;
    member.hit = {name, member_id, invoke_kind};
    // The 0 stays even if some of the parameters were made by optional_param; a test that needs
    // another count sets it on the returned member.
    member.detail.parameters = platform::ParamSet{std::move(params), 0};
    member.detail.value_type = std::move(result);
    member.detail.help_text = help;
    return member;
}

FakeMember constant(const Text& name, platform::Variant value, const Text& help,
                    std::int32_t member_id) {
    FakeMember member;
    // All constants carry the same zero invocation kind, so only their ids tell them apart in
    // member_detail; give each constant of a type its own id.
    member.hit = {name, member_id, platform::InvokeKind{}};
    member.detail.constant_value = std::move(value);
    member.detail.help_text = help;
    return member;
}

// The value is not checked against the range of vt.
platform::Variant integer(std::uint16_t vt, std::int64_t value) {
    platform::Variant v;
    v.type = vt;
    v.integer = value;
    return v;
}

platform::Variant real(std::uint16_t vt, double value) {
    platform::Variant v;
    v.type = vt;
    v.real = value;
    return v;
}

platform::Variant string(const Text& text) {
    platform::Variant v;
    v.type = platform::vt_bstr;
    v.text = text;
    return v;
}

}  // namespace tessaline::test
