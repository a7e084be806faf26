#pragma once
// The type-information component: the roles and operations through which class inspection
// reads a type library. Every failing operation throws ComponentFailure.
#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/bit_flags.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "platform/variant.h"

namespace tessaline::platform {

// Bit 26 is set exactly for a search made with kind 4 (constants); otherwise opaque.
using SearchHandle = std::int32_t;
inline constexpr std::int32_t constants_search_bit = 1 << 26;

// What a search lists: the members of a class, its events, or a constant group's constants.
enum SearchKind : std::int32_t { search_members = 1, search_events = 2, search_constants = 4 };

// The flag bits that the filters name, numbered as TYPEFLAGS, FUNCFLAGS and VARFLAGS.
enum class TypeFlags : std::int32_t { TYPEFLAG_FRESTRICTED = 0x200 };
enum class FuncFlags : std::int32_t { FUNCFLAG_FRESTRICTED = 0x1, FUNCFLAG_FNONBROWSABLE = 0x400 };
enum class VarFlags : std::int32_t { VARFLAG_FRESTRICTED = 0x80, VARFLAG_FNONBROWSABLE = 0x400 };
template <>
inline constexpr bool is_bit_flags<TypeFlags> = true;
template <>
inline constexpr bool is_bit_flags<FuncFlags> = true;
template <>
inline constexpr bool is_bit_flags<VarFlags> = true;

// What class inspection keeps out of its searches: restricted types (512), and restricted or
// non-browsable functions (0x401) and variables (0x480).
inline constexpr TypeFlags excluded_types = TypeFlags::TYPEFLAG_FRESTRICTED;
inline constexpr FuncFlags excluded_functions =
    FuncFlags::FUNCFLAG_FRESTRICTED | FuncFlags::FUNCFLAG_FNONBROWSABLE;
inline constexpr VarFlags excluded_variables =
    VarFlags::VARFLAG_FRESTRICTED | VarFlags::VARFLAG_FNONBROWSABLE;

// A hit's invocation kind, numbered as INVOKEKIND, with 16 for an event. A property's
// accessors come as one hit, their bits joined; a constant's hit has kind 0.
enum class InvokeKind : std::int32_t {
    INVOKE_FUNC = 1,
    INVOKE_PROPERTYGET = 2,
    INVOKE_PROPERTYPUT = 4,
    INVOKE_PROPERTYPUTREF = 8,
    INVOKE_EVENT = 16,
};
template <>
inline constexpr bool is_bit_flags<InvokeKind> = true;

// A read that may have failed: get() throws ComponentFailure for a failed one, so that a
// caller that catches nothing ends where the read failed.
template <typename T>
class Fallible {
public:
    Fallible() = default;
    Fallible(T value) : value_(std::move(value)) {}
    static Fallible failed() { return Fallible(); }
    const T& get() const {
        if (!value_) throw ComponentFailure("read failed");
        return *value_;
    }
    bool ok() const { return value_.has_value(); }

private:
    std::optional<T> value_;
};

struct TypeDetail {
    std::uint32_t type_code = vt_empty;  // base VARTYPE, vt_byref, vt_array; 0 for a named type
    Variant sample_value;                // a value of the base type
    std::optional<Text> named_type;      // the named type's name; nothing when it cannot be had
};

struct ParamDetail {
    Text name;
    std::int16_t optional_flag = 0;
    std::int16_t has_default = 0;
    Variant default_value;
    TypeDetail value_type;
};

struct ParamSet {
    std::vector<ParamDetail> parameters;
    std::int16_t optional_count = 0;  // -1 when the last parameter is a parameter array
};

struct MemberDetail {
    Fallible<ParamSet> parameters;
    Fallible<TypeDetail> value_type;
    Fallible<Variant> constant_value;
    Fallible<Text> help_text;
    // The member's help topic: the file its library names (empty for none) and the
    // member's context in it (0 for none).
    Text help_file;
    std::uint32_t help_context = 0;
};

struct MemberHit {
    Text name;
    std::int32_t member_id = 0;
    InvokeKind invoke_kind{};
};

struct CoClassEntry {
    Text name;
    Text guid_text;  // in braces, like a registry CLSID
};

// An interface or dispatch interface of the library: a class whose library declares no
// coclass for it may be described by one whose GUID is its CLSID.
struct InterfaceEntry {
    Text name;
    Text guid_text;  // in braces, like a registry CLSID
};

// A library's own version, as its header states it.
struct LibraryVersion {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    auto operator<=>(const LibraryVersion&) const = default;
};

struct ConstantEntry {
    Text name;
    std::int32_t group_attribute = 0;  // 0 for a group to list
};

// One library; lives for one class inspection.
class TypeLibrary {
public:
    virtual ~TypeLibrary() = default;
    virtual Text file_path() = 0;  // "" when it holds no file
    // Loads that file's library; on failure the library stays as it was.
    virtual void set_file_path(const Text& path) = 0;
    virtual std::vector<CoClassEntry> coclass_entries() = 0;
    virtual std::vector<InterfaceEntry> interface_entries() = 0;
    virtual LibraryVersion version() = 0;
    virtual std::vector<ConstantEntry> constant_groups() = 0;
    virtual Text help_text(std::int32_t context) = 0;
    // (excluded_types, 0, -1): types with any of those flags stay out of searches.
    virtual void set_type_filter(TypeFlags type_flags, std::int32_t, std::int32_t) = 0;
    // (excluded_functions, excluded_variables): members with any of those flags stay out.
    virtual void set_member_filter(FuncFlags function_flags, VarFlags variable_flags) = 0;
    // Fails when the library holds no type of that name fit for the kind.
    virtual SearchHandle make_search(const Text& type_name, SearchKind kind) = 0;
    virtual std::vector<MemberHit> find_members(SearchHandle search, std::int32_t flags) = 0;
    virtual MemberDetail member_detail(SearchHandle search, InvokeKind invoke_kind,
                                       std::int32_t member_id, std::int32_t) = 0;
};

// The component's one reader, made at first use and kept for the run.
class TypeLibReader {
public:
    virtual ~TypeLibReader() = default;
    // The library held in that file: a type library, or a DLL or EXE with one as a
    // resource. Only reads the file; fails when it holds none.
    virtual std::unique_ptr<TypeLibrary> library_from_file(const Text& path) = 0;
    // A fresh library that holds no file.
    virtual std::unique_ptr<TypeLibrary> new_library() = 0;
};

}  // namespace tessaline::platform
