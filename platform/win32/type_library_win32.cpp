#include "platform/win32/type_library_win32.h"

#include <windows.h>
#include <oleauto.h>

#include <set>
#include <unordered_map>
#include <utility>

#include "platform/win32/bstr.h"
#include "platform/win32/com_failure.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/file_stamp.h"
#include "platform/win32/member_reading.h"
#include "platform/win32/ole_variant.h"
#include "platform/win32/server_path.h"
#include "platform/win32/type_descs.h"
#include "platform/win32/typelib_file_check.h"

namespace tessaline::platform::win32 {

struct TypeEntry {
    UINT index = 0;
    Text name;
    TYPEKIND kind = TKIND_MAX;
    WORD flags = 0;
    GUID guid{};
};

// Read once and then only read: libraries of the cache are shared by inspections.
struct LoadedLibrary {
    Text path;
    ComPtr<ITypeLib> library;
    std::string refusal;  // why the file holds no library to read; empty when it holds one
    LibraryVersion version;
    std::vector<TypeEntry> types;
};

namespace {

LoadedLibrary read_library(const Text& path, CheckedFiles& checked) {
    LoadedLibrary loaded;
    loaded.path = path;
    // The failures say why in the user's words: the window shows them.
    const auto location = locate_library(loaded.path);
    if (!location) fail("the file is missing");
    if (const auto refusal = library_refusal(*location, checked)) fail(refusal->c_str());
    check(LoadTypeLibEx(loaded.path.c_str(), REGKIND_NONE, loaded.library.put()),
          "the loader's read");
    TLIBATTR* attr = nullptr;
    if (SUCCEEDED(loaded.library->GetLibAttr(&attr))) {
        loaded.version = {attr->wMajorVerNum, attr->wMinorVerNum};
        loaded.library->ReleaseTLibAttr(attr);
    }
    const UINT count = loaded.library->GetTypeInfoCount();
    for (UINT i = 0; i < count; ++i) {
        // A type that cannot be read is left out of the library's types.
        ComPtr<ITypeInfo> info;
        Bstr name;
        if (FAILED(loaded.library->GetTypeInfo(i, info.put())) ||
            FAILED(loaded.library->GetDocumentation(static_cast<INT>(i), name.put(), nullptr,
                                                    nullptr, nullptr)))
            continue;
        TYPEATTR* attr = nullptr;
        if (FAILED(info->GetTypeAttr(&attr))) continue;
        const TypeAttr held(info.share(), attr);
        loaded.types.push_back({i, name.text(), held->typekind, held->wTypeFlags, held->guid});
    }
    return loaded;
}

// A file that holds no library is kept as such while it is unchanged, as a library is: the
// walk over a server file's libraries asks for the one past its last at every inspection.
std::shared_ptr<const LoadedLibrary> load(LibraryCache<LoadedLibrary>& cache, CheckedFiles& checked,
                                          const Text& path) {
    auto loaded = cache.open(server_file_path(path), [&](const Text& file) {
        try {
            return read_library(file, checked);
        } catch (const ComponentFailure& failure) {
            LoadedLibrary refused;
            refused.path = file;
            refused.refusal = failure.what();
            return refused;
        }
    });
    if (!loaded->refusal.empty()) throw ComponentFailure(loaded->refusal);
    return loaded;
}

Text guid_text(const GUID& guid) {
    wchar_t text[40];
    const int n = StringFromGUID2(guid, text, 40);
    return n > 0 ? Text(text, static_cast<std::size_t>(n - 1)) : Text();
}

bool fits_kind(TYPEKIND type, SearchKind kind) {
    switch (kind) {
        case search_members:
            return type == TKIND_COCLASS || type == TKIND_INTERFACE || type == TKIND_DISPATCH;
        case search_events: return type == TKIND_COCLASS;
        case search_constants: return type == TKIND_ENUM || type == TKIND_MODULE;
        default: return false;
    }
}

ComPtr<ITypeInfo> referenced(ITypeInfo& info, HREFTYPE reference) {
    ComPtr<ITypeInfo> type;
    check(info.GetRefTypeInfo(reference, type.put()), "GetRefTypeInfo");
    return type;
}

// The interface a coclass implements by default, or its default source (events) interface.
ComPtr<ITypeInfo> implemented(const ComPtr<ITypeInfo>& coclass, bool source) {
    const TypeAttr attr = type_attr(coclass);
    std::optional<UINT> chosen;
    for (UINT i = 0; i < attr->cImplTypes; ++i) {
        INT flags = 0;
        if (FAILED(coclass->GetImplTypeFlags(i, &flags))) continue;
        if (((flags & IMPLTYPEFLAG_FSOURCE) != 0) != source) continue;
        if (flags & IMPLTYPEFLAG_FDEFAULT) {
            chosen = i;
            break;
        }
        if (!chosen) chosen = i;
    }
    if (!chosen) fail(source ? "the class has no events" : "the class has no interface");
    HREFTYPE reference = 0;
    check(coclass->GetRefTypeOfImplType(*chosen, &reference), "GetRefTypeOfImplType");
    return referenced(*coclass.get(), reference);
}

// The views of a type that members are read from: for a dual interface its dispatch view,
// the one Basic sees, and its interface view; any other type as it is, alone. Index -1 of a
// dual interface's implemented types names its other view, either way.
// https://learn.microsoft.com/windows/win32/api/oaidl/nf-oaidl-itypeinfo-getreftypeofimpltype
struct Views {
    ComPtr<ITypeInfo> shown, interface_view;
};
Views views_of(ComPtr<ITypeInfo> type) {
    const TypeAttr attr = type_attr(type);
    HREFTYPE reference = 0;
    ComPtr<ITypeInfo> other;
    if (!(attr->typekind == TKIND_INTERFACE || attr->typekind == TKIND_DISPATCH) ||
        !(attr->wTypeFlags & TYPEFLAG_FDUAL) ||
        FAILED(type->GetRefTypeOfImplType(static_cast<UINT>(-1), &reference)) ||
        FAILED(type->GetRefTypeInfo(reference, other.put())))
        return {std::move(type), {}};
    if (attr->typekind == TKIND_INTERFACE) return {std::move(other), std::move(type)};
    return {std::move(type), std::move(other)};
}

// The type and the interfaces it inherits from, the type first. A base that cannot be had
// (say, in a missing imported library) ends the chain: its members are not listed.
std::vector<ComPtr<ITypeInfo>> with_bases(ComPtr<ITypeInfo> type) {
    constexpr std::size_t deepest = 32;  // a damaged library may make the chain a loop
    std::vector<ComPtr<ITypeInfo>> chain;
    chain.push_back(std::move(type));
    while (chain.size() < deepest) {
        const TypeAttr attr = type_attr(chain.back());
        HREFTYPE reference = 0;
        ComPtr<ITypeInfo> base;
        if (attr->cImplTypes == 0 || FAILED(chain.back()->GetRefTypeOfImplType(0, &reference)) ||
            FAILED(chain.back()->GetRefTypeInfo(reference, base.put())))
            break;
        chain.push_back(std::move(base));
    }
    return chain;
}

// One hit with the descriptions its details are read from.
struct Member {
    MemberHit hit;
    Text help;
    Text help_file;  // as oleaut32 gives it for the member: its library's
    DWORD help_context = 0;
    FuncDesc function;   // a method, an event, or a property's get accessor
    FuncDesc assigning;  // a property's first put or putref accessor
    VarDesc variable;    // a dispinterface's property or a constant
};

struct Search {
    SearchKind kind = search_members;
    std::vector<ComPtr<ITypeInfo>> types;  // the searched interface first, then its bases
    ComPtr<ITypeInfo> interface_view;      // a dual interface's, whose dispatch view types holds
    std::optional<std::vector<Member>> members;
    std::size_t cursor = 0;  // where the next member_detail starts looking
};

struct Filters {
    WORD functions = 0;
    WORD variables = 0;
};

// A member whose name cannot be read is no hit.
std::optional<Member> named_member(ITypeInfo& type, MEMBERID id, InvokeKind invoke_kind) {
    Bstr name, help, help_file;
    DWORD help_context = 0;
    if (FAILED(type.GetDocumentation(id, name.put(), help.put(), &help_context, help_file.put())))
        return std::nullopt;
    Member member;
    member.hit = {name.text(), id, invoke_kind};
    member.help = help.text();
    member.help_file = help_file.text();
    member.help_context = help_context;
    return member;
}

// The hits so far, and what joins a later accessor or a base's member to them.
struct Collected {
    std::vector<Member> members;
    std::set<std::pair<MEMBERID, InvokeKind>> functions;  // (id, kind) already a hit
    std::unordered_map<MEMBERID, std::size_t> properties;  // id -> its member
};

// Adds the hits of one type that are not hits yet; answers whether the description of one
// of its functions could not be had.
bool add_members(Collected& collected, const ComPtr<ITypeInfo>& type, SearchKind kind, Filters filters) {
    auto& [members, functions, properties] = collected;
    bool failed = false;
    const TypeAttr attr = type_attr(type);
    // A member whose description cannot be had is no hit; the others still are.
    for (UINT i = 0; kind != search_constants && i < attr->cFuncs; ++i) {
        FuncDesc function;
        try {
            function = func_desc(type, i);
        } catch (const ComponentFailure&) {
            failed = true;
            continue;
        }
        if (function->wFuncFlags & filters.functions) continue;
        const MEMBERID id = function->memid;
        if (kind == search_events || function->invkind == INVOKE_FUNC) {
            const InvokeKind hit_kind = kind == search_events ? InvokeKind::INVOKE_EVENT : InvokeKind::INVOKE_FUNC;
            if (!functions.insert({id, hit_kind}).second) continue;
            auto member = named_member(*type.get(), id, hit_kind);
            if (!member) continue;
            member->function = std::move(function);
            members.push_back(std::move(*member));
            continue;
        }
        // A property's accessors join into one hit: the first of each kind counts. The
        // core numbers its accessors as INVOKEKIND does.
        const auto accessor = static_cast<InvokeKind>(function->invkind);
        auto found = properties.find(id);
        if (found == properties.end()) {
            auto member = named_member(*type.get(), id, InvokeKind{});
            if (!member) continue;
            found = properties.emplace(id, members.size()).first;
            members.push_back(std::move(*member));
        }
        Member& property = members[found->second];
        if (has_any(property.hit.invoke_kind, accessor)) continue;
        property.hit.invoke_kind |= accessor;
        if (accessor == InvokeKind::INVOKE_PROPERTYGET)
            property.function = std::move(function);
        else if (!property.assigning)
            property.assigning = std::move(function);
    }
    for (UINT i = 0; kind != search_events && i < attr->cVars; ++i) {
        VarDesc variable;
        try {
            variable = var_desc(type, i);
        } catch (const ComponentFailure&) {
            continue;
        }
        if (variable->wVarFlags & filters.variables) continue;
        const MEMBERID id = variable->memid;
        InvokeKind hit_kind{};
        if (kind == search_constants) {
            if (variable->varkind != VAR_CONST) continue;
        } else {
            if (variable->varkind != VAR_DISPATCH || properties.count(id)) continue;
            hit_kind = (variable->wVarFlags & VARFLAG_FREADONLY)
                           ? InvokeKind::INVOKE_PROPERTYGET
                           : InvokeKind::INVOKE_PROPERTYGET | InvokeKind::INVOKE_PROPERTYPUT;
        }
        auto member = named_member(*type.get(), id, hit_kind);
        if (!member) continue;
        if (hit_kind != InvokeKind{}) properties.emplace(id, members.size());
        member->variable = std::move(variable);
        members.push_back(std::move(*member));
    }
    return failed;
}

std::vector<Member> collect(const Search& search, Filters filters) {
    Collected collected;
    const bool view_failed = add_members(collected, search.types.front(), search.kind, filters);
    for (std::size_t i = 1; i < search.types.size(); ++i) add_members(collected, search.types[i], search.kind, filters);
    // Where a dual interface's dispatch view cannot describe a function (Wine's fails on
    // every one when a base cannot be had), its interface view gives what it can: bases
    // first, as the dispatch view orders them. read_function shows its functions as the
    // dispatch view would, the [retval] as the value and no HRESULT.
    if (view_failed && search.interface_view) {
        auto chain = with_bases(search.interface_view.share());
        for (auto type = chain.rbegin(); type != chain.rend(); ++type)
            add_members(collected, *type, search.kind, filters);
    }
    return std::move(collected.members);
}

MemberDetail detail_of(const Member& member) {
    MemberDetail detail;
    detail.help_text = member.help;
    detail.help_file = member.help_file;
    detail.help_context = member.help_context;
    // What cannot be read stays failed, and fails where the caller reads it.
    try {
        if (member.variable) {
            const VARDESC& variable = *member.variable;
            detail.parameters = ParamSet{};
            detail.value_type = read_type(member.variable.owner(), variable.elemdescVar.tdesc);
            if (variable.varkind == VAR_CONST && variable.lpvarValue)
                detail.constant_value = from_ole(*variable.lpvarValue);
        } else {
            const bool assigning = !member.function;
            const FuncDesc& function = assigning ? member.assigning : member.function;
            FunctionView view = read_function(function.owner(), *function, assigning);
            detail.parameters = std::move(view.parameters);
            detail.value_type = std::move(view.value_type);
        }
    } catch (const ComponentFailure&) {
    }
    return detail;
}

class OleTypeLibrary final : public TypeLibrary {
public:
    OleTypeLibrary(LibraryCache<LoadedLibrary>& cache, CheckedFiles& checked,
                   std::shared_ptr<const LoadedLibrary> loaded)
        : cache_(cache), checked_(checked), loaded_(std::move(loaded)) {}

    Text file_path() override { return loaded_->path; }

    void set_file_path(const Text& path) override {
        if (path.empty()) fail("no file named");
        loaded_ = load(cache_, checked_, path);
        searches_.clear();
    }

    std::vector<CoClassEntry> coclass_entries() override {
        std::vector<CoClassEntry> entries;
        for (const auto& type : loaded_->types)
            if (type.kind == TKIND_COCLASS) entries.push_back({type.name, guid_text(type.guid)});
        return entries;
    }

    std::vector<InterfaceEntry> interface_entries() override {
        std::vector<InterfaceEntry> entries;
        for (const auto& type : loaded_->types)
            if (type.kind == TKIND_INTERFACE || type.kind == TKIND_DISPATCH)
                entries.push_back({type.name, guid_text(type.guid)});
        return entries;
    }

    LibraryVersion version() override { return loaded_->version; }

    std::vector<ConstantEntry> constant_groups() override {
        std::vector<ConstantEntry> groups;
        for (const auto& type : loaded_->types)
            if (type.kind == TKIND_ENUM || type.kind == TKIND_MODULE)
                groups.push_back({type.name, type.flags & (TYPEFLAG_FRESTRICTED | TYPEFLAG_FHIDDEN)});
        return groups;
    }

    Text help_text(std::int32_t) override {
        if (!loaded_->library) fail("no library");
        Bstr help;
        check(loaded_->library->GetDocumentation(-1, nullptr, help.put(), nullptr, nullptr),
              "GetDocumentation");
        return help.text();
    }

    void set_type_filter(TypeFlags type_flags, std::int32_t, std::int32_t) override {
        excluded_types_ = static_cast<WORD>(bits_of(type_flags));
    }

    void set_member_filter(FuncFlags function_flags, VarFlags variable_flags) override {
        filters_ = {static_cast<WORD>(bits_of(function_flags)),
                    static_cast<WORD>(bits_of(variable_flags))};
    }

    SearchHandle make_search(const Text& type_name, SearchKind kind) override {
        const TypeEntry* entry = nullptr;
        for (const auto& type : loaded_->types)
            if (fits_kind(type.kind, kind) && !(type.flags & excluded_types_) &&
                equal_ignoring_case(type.name, type_name)) {
                entry = &type;
                break;
            }
        if (!entry) throw ComponentFailure("the library holds no type named " + to_utf8(type_name));
        ComPtr<ITypeInfo> type;
        check(loaded_->library->GetTypeInfo(entry->index, type.put()), "GetTypeInfo");
        Search search;
        search.kind = kind;
        if (kind == search_constants)
            search.types.push_back(std::move(type));
        else {
            auto [shown, interface_view] =
                views_of(entry->kind == TKIND_COCLASS ? implemented(type, kind == search_events) : std::move(type));
            search.types = with_bases(std::move(shown));
            search.interface_view = std::move(interface_view);
        }
        searches_.push_back(std::move(search));
        const auto handle = static_cast<SearchHandle>(searches_.size() - 1);
        return kind == search_constants ? handle | constants_search_bit : handle;
    }

    std::vector<MemberHit> find_members(SearchHandle handle, std::int32_t) override {
        std::vector<MemberHit> hits;
        for (const auto& member : members_of(handle)) hits.push_back(member.hit);
        return hits;
    }

    MemberDetail member_detail(SearchHandle handle, InvokeKind invoke_kind,
                               std::int32_t member_id, std::int32_t) override {
        const auto& members = members_of(handle);
        Search& search = searches_[index_of(handle)];
        // Callers walk the hits in order: the next one is looked at first.
        for (std::size_t n = 0; n < members.size(); ++n) {
            const std::size_t i = (search.cursor + n) % members.size();
            if (members[i].hit.member_id == member_id && members[i].hit.invoke_kind == invoke_kind) {
                search.cursor = i + 1;
                return detail_of(members[i]);
            }
        }
        fail("the search holds no such member");
    }

private:
    std::size_t index_of(SearchHandle handle) const {
        const auto index = static_cast<std::size_t>(handle & ~constants_search_bit);
        if (handle < 0 || index >= searches_.size() ||
            ((handle & constants_search_bit) != 0) != (searches_[index].kind == search_constants))
            fail("no such search");
        return index;
    }

    const std::vector<Member>& members_of(SearchHandle handle) {
        Search& search = searches_[index_of(handle)];
        if (!search.members) search.members = collect(search, filters_);
        return *search.members;
    }

    LibraryCache<LoadedLibrary>& cache_;
    CheckedFiles& checked_;
    std::shared_ptr<const LoadedLibrary> loaded_;
    WORD excluded_types_ = 0;
    Filters filters_;
    std::vector<Search> searches_;
};

}  // namespace

OleTypeLibReader::OleTypeLibReader() : cache_(stamp_of) {}
OleTypeLibReader::~OleTypeLibReader() = default;

std::unique_ptr<TypeLibrary> OleTypeLibReader::library_from_file(const Text& path) {
    return std::make_unique<OleTypeLibrary>(cache_, checked_, load(cache_, checked_, path));
}

std::unique_ptr<TypeLibrary> OleTypeLibReader::new_library() {
    return std::make_unique<OleTypeLibrary>(cache_, checked_, std::make_shared<const LoadedLibrary>());
}

}  // namespace tessaline::platform::win32
