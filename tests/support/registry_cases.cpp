#include "tests/support/registry_cases.h"

#include <algorithm>

#include "catalogue/registry_scan.h"

namespace tessaline::test {
namespace {

using catalogue::ClassRecord;
using platform::Status;

constexpr std::uint32_t reg_sz = 1, reg_expand_sz = 2, reg_binary = 3, reg_dword = 4, reg_multi_sz = 7;
constexpr Status denied = 5, not_found = 2, more_data = platform::error_more_data;

FixtureKey bare(const Text& path) { return {path, std::nullopt, true}; }
FixtureKey value(const Text& path, std::uint32_t type, const std::string& bytes) {
    return {path, FixtureValue{type, bytes}, true};
}
// A REG_SZ stored with its terminating NUL.
FixtureKey sz(const Text& path, const std::string& text) { return value(path, reg_sz, text + '\0'); }
FixtureKey shut(const Text& path) { return {path, std::nullopt, false}; }

Text filled(std::size_t n, wchar_t c) { return Text(n, c); }

ClassRecord record(const Text& clsid, const Text& progid, const Text& description, const Text& file,
                   const Text& typelib = catalogue::filler()) {
    return ClassRecord{clsid, progid, {}, {}, description, file, typelib};
}

// A class registered under progid: CLSID\<clsid> with a description and an in-process server.
void add_class(std::vector<FixtureKey>& keys, const Text& progid, const Text& clsid,
               const std::string& description, const std::string& server) {
    keys.push_back(sz(progid + L"\\CLSID", to_utf8(clsid)));
    keys.push_back(sz(L"CLSID\\" + clsid, description));
    keys.push_back(sz(L"CLSID\\" + clsid + L"\\InprocServer32", server));
}

RegistryCase classes_case() {
    const Text name255 = L"B" + filled(254, L'b');
    const Text name256 = L"B" + filled(255, L'b');
    RegistryCase c{"classes", {}, {}, {}, std::vector<ClassRecord>{}, {}};
    auto& k = c.fixture;
    auto& scan = *c.scan;

    // A file-extension key: no CLSID subkey, no record.
    k.push_back(sz(L".txt", "txtfile"));

    // A leading "&" goes, once.
    add_class(k, L"A.Amp", L"{C01}", "&Amp", "amp.dll");
    add_class(k, L"A.Amp2", L"{C02}", "&&Amp", "amp2.dll");
    scan.push_back(record(L"{C01}", L"A.Amp", L"Amp", L"amp.dll"));
    scan.push_back(record(L"{C02}", L"A.Amp2", L"&Amp", L"amp2.dll"));

    // Values of any type read as their bytes up to the first NUL; binary data have none.
    k.push_back(sz(L"A.Binary\\CLSID", "{C03}"));
    k.push_back(value(L"CLSID\\{C03}", reg_dword, std::string("AB\0\0", 4)));
    k.push_back(value(L"CLSID\\{C03}\\InprocServer32", reg_binary, "bin.dll"));
    scan.push_back(record(L"{C03}", L"A.Binary", L"AB", L"bin.dll"));

    // InprocServer32 without a value: InprocHandler32 (absent) then LocalServer32.
    k.push_back(sz(L"A.Chain\\CLSID", "{C04}"));
    k.push_back(sz(L"CLSID\\{C04}", "Chain"));
    k.push_back(bare(L"CLSID\\{C04}\\InprocServer32"));
    k.push_back(sz(L"CLSID\\{C04}\\LocalServer32", "local.exe"));
    scan.push_back(record(L"{C04}", L"A.Chain", L"Chain", L"local.exe"));

    // A class key that cannot be opened: no record.
    k.push_back(sz(L"A.Denied\\CLSID", "{C05}"));
    k.push_back(shut(L"CLSID\\{C05}"));

    // An empty InprocServer32 value is read: the chain stops there.
    k.push_back(sz(L"A.EmptyInproc\\CLSID", "{C06}"));
    k.push_back(sz(L"CLSID\\{C06}", "Empty"));
    k.push_back(sz(L"CLSID\\{C06}\\InprocServer32", ""));
    k.push_back(sz(L"CLSID\\{C06}\\LocalServer32", "never.exe"));
    scan.push_back(record(L"{C06}", L"A.EmptyInproc", L"Empty", L""));

    // An empty Version still gives the suffix; the TypeLib text gets nothing.
    add_class(k, L"A.EmptyVersion", L"{C07}", "D", "ev.dll");
    k.push_back(sz(L"CLSID\\{C07}\\TypeLib", "{T7}"));
    k.push_back(sz(L"CLSID\\{C07}\\Version", ""));
    scan.push_back(record(L"{C07}", L"A.EmptyVersion", L"D (Ver )", L"ev.dll", L"{T7}"));

    // An expandable string keeps its references.
    k.push_back(sz(L"A.Expand\\CLSID", "{C08}"));
    k.push_back(sz(L"CLSID\\{C08}", "Expand"));
    k.push_back(value(L"CLSID\\{C08}\\InprocServer32", reg_expand_sz, std::string("%SystemRoot%\\x.dll") + '\0'));
    scan.push_back(record(L"{C08}", L"A.Expand", L"Expand", L"%SystemRoot%\\x.dll"));

    // LocalServer32 alone.
    k.push_back(sz(L"A.Local\\CLSID", "{C09}"));
    k.push_back(sz(L"CLSID\\{C09}", "Local"));
    k.push_back(sz(L"CLSID\\{C09}\\LocalServer32", "srv.exe /automation"));
    scan.push_back(record(L"{C09}", L"A.Local", L"Local", L"srv.exe /automation"));

    // Values too long for the buffer are unreadable: a 300-byte description is empty, a
    // 300-byte Version appends nothing, a 300-byte InprocServer32 passes to the next entry,
    // a 256-byte string without NUL needs 257 with it.
    k.push_back(sz(L"A.Long\\CLSID", "{C10}"));
    k.push_back(sz(L"CLSID\\{C10}", std::string(299, 'd')));
    k.push_back(sz(L"CLSID\\{C10}\\InprocHandler32", std::string(255, 'h')));
    k.push_back(sz(L"CLSID\\{C10}\\InprocServer32", std::string(299, 'i')));
    k.push_back(value(L"CLSID\\{C10}\\TypeLib", reg_sz, std::string(256, 't')));
    k.push_back(sz(L"CLSID\\{C10}\\Version", std::string(299, '9')));
    scan.push_back(record(L"{C10}", L"A.Long", L"", filled(255, L'h')));

    // 255 bytes with the NUL fit.
    add_class(k, L"A.Long255", L"{C11}", std::string(254, 'd'), "x.dll");
    scan.push_back(record(L"{C11}", L"A.Long255", filled(254, L'd'), L"x.dll"));

    // CLSID naming no key, a CLSID subkey without value, a class without server, a ProgID
    // key that cannot be opened: no record.
    k.push_back(sz(L"A.Missing\\CLSID", "{NONE}"));
    k.push_back(bare(L"A.NoClsidValue\\CLSID"));
    k.push_back(sz(L"A.NoServer\\CLSID", "{C12}"));
    k.push_back(sz(L"CLSID\\{C12}", "No server"));
    k.push_back(shut(L"A.Shut"));
    k.push_back(sz(L"A.Shut\\CLSID", "{C01}"));

    // A Version that begins with a space changes nothing.
    add_class(k, L"A.Space", L"{C13}", "Space", "sp.dll");
    k.push_back(sz(L"CLSID\\{C13}\\Version", " 1"));
    scan.push_back(record(L"{C13}", L"A.Space", L"Space", L"sp.dll"));

    // Version 2.0 suffixes the description and the TypeLib text; a second ProgID of the
    // same class is a record of its own.
    add_class(k, L"A.Ver", L"{C14}", "D", "ver.dll");
    k.push_back(sz(L"A.Ver.2\\CLSID", "{C14}"));
    k.push_back(sz(L"CLSID\\{C14}\\TypeLib", "{T14}"));
    k.push_back(sz(L"CLSID\\{C14}\\Version", "2.0"));
    scan.push_back(record(L"{C14}", L"A.Ver", L"D (Ver 2.0)", L"ver.dll", L"{T14}2.0"));
    scan.push_back(record(L"{C14}", L"A.Ver.2", L"D (Ver 2.0)", L"ver.dll", L"{T14}2.0"));

    // Version without description or TypeLib.
    k.push_back(sz(L"A.VerNoDesc\\CLSID", "{C15}"));
    k.push_back(sz(L"CLSID\\{C15}\\InprocServer32", "vnd.dll"));
    k.push_back(sz(L"CLSID\\{C15}\\Version", "2.0"));
    scan.push_back(record(L"{C15}", L"A.VerNoDesc", L" (Ver 2.0)", L"vnd.dll", catalogue::filler() + L"2.0"));

    // A name of 255 characters is read; one of 256 does not fit the buffer and is skipped,
    // and the scan goes on after it.
    add_class(k, name255, L"{C16}", "Long name", "n255.dll");
    add_class(k, name256, L"{C17}", "Longer name", "n256.dll");
    add_class(k, L"C.After", L"{C18}", "After", "after.dll");
    scan.push_back(record(L"{C16}", name255, L"Long name", L"n255.dll"));
    scan.push_back(record(L"{C18}", L"C.After", L"After", L"after.dll"));

    // ANSI text beyond ASCII.
    add_class(k, L"Latin", L"{C19}", "caf\xe9", "c:\\\xe9t\xe9.dll");
    scan.push_back(record(L"{C19}", L"Latin", L"caf\u00e9", L"c:\\\u00e9t\u00e9.dll"));
    return c;
}

RegistryCase values_case() {
    RegistryCase c{"values and names", {}, {}, {}, std::nullopt, {}};
    c.fixture = {
        value(L"V\\Binary256", reg_binary, std::string(256, 'b')),
        value(L"V\\Binary300", reg_binary, std::string(300, 'b')),
        value(L"V\\Binary3", reg_binary, "abc"),
        value(L"V\\Dword", reg_dword, std::string("\x41\x42\0\0", 4)),
        value(L"V\\Embedded", reg_sz, std::string("ab\0cd", 5)),
        value(L"V\\Empty", reg_sz, ""),
        value(L"V\\Multi", reg_multi_sz, std::string("ab\0cd\0\0", 7)),
        bare(L"V\\None"),
        shut(L"V\\Shut"),
        value(L"V\\Sz255", reg_sz, std::string(255, 'a')),
        value(L"V\\Sz255Nul", reg_sz, std::string(255, 'a') + '\0'),
        value(L"V\\Sz256", reg_sz, std::string(256, 'a')),
        value(L"V\\Sz256Nul", reg_sz, std::string(256, 'a') + '\0'),
        bare(L"N\\" + filled(255, L'n')),
        bare(L"N\\" + filled(256, L'n')),
        bare(L"N\\zzz"),
    };
    c.reads = {
        {L"V\\Binary256", 0, 0, filled(256, L'b')},
        {L"V\\Binary300", 0, more_data, {}},
        {L"V\\Binary3", 0, 0, L"abc"},
        {L"V\\Dword", 0, 0, Text(L"AB\0\0", 4)},
        // A string stored without NUL reads with one added, also after an embedded NUL.
        {L"V\\Embedded", 0, 0, Text(L"ab\0cd\0", 6)},
        {L"V\\Empty", 0, 0, L""},
        {L"V\\Multi", 0, 0, Text(L"ab\0cd\0\0", 7)},
        {L"V\\None", 0, not_found, {}},
        {L"V\\Shut", denied, 0, {}},
        {L"V\\Missing", not_found, 0, {}},
        {L"V\\Sz255", 0, 0, filled(255, L'a') + L'\0'},
        {L"V\\Sz255Nul", 0, 0, filled(255, L'a') + L'\0'},
        {L"V\\Sz256", 0, more_data, {}},
        {L"V\\Sz256Nul", 0, more_data, {}},
    };
    c.listings = {
        {L"N", {filled(255, L'n'), L"#234", L"zzz", L"#259"}},
        {L"V\\None", {L"#259"}},
    };
    return c;
}

RegistryCase typelib_case() {
    RegistryCase c{"type libraries", {}, {}, {}, std::nullopt, {}};
    auto entry = [](const Text& id, const Text& version, const Text& platform, const std::string& file) {
        return sz(L"TypeLib\\" + id + L"\\" + version + L"\\0\\" + platform, file);
    };
    c.fixture = {
        // Both platforms at 2.0, win32 alone at 1.0.
        entry(L"{L1}", L"1.0", L"win32", "one32.dll"),
        entry(L"{L1}", L"2.0", L"win32", "two32.dll"),
        entry(L"{L1}", L"2.0", L"win64", "two64.dll"),
        // 10.0 enumerates before 9.0 and has no entry: it must not shut 9.0 out.
        bare(L"TypeLib\\{L2}\\10.0\\0\\win16"),
        entry(L"{L2}", L"9.0", L"win32", "nine.dll"),
        // An entry that opens but cannot be read counts as none.
        entry(L"{L3}", L"1.0", L"win32", "ok.dll"),
        entry(L"{L3}", L"2.0", L"win32", std::string(299, 'x')),
        entry(L"{L4}", L"1.0", L"win32", std::string(299, 'x')),
        // Version key names are hexadecimal: 1.a is 1.10, above 1.9 though it enumerates after it.
        entry(L"{L5}", L"1.0", L"win32", "10.dll"),
        entry(L"{L5}", L"1.9", L"win32", "19.dll"),
        entry(L"{L5}", L"1.a", L"win32", "1a.dll"),
        // A key written by hand in decimal is found by the exact step.
        entry(L"{L6}", L"1.10", L"win32", "hand.dll"),
        entry(L"{L6}", L"1.9", L"win32", "19.dll"),
        // A version key whose name does not fit the buffer is skipped.
        bare(L"TypeLib\\{L7}\\1" + filled(255, L'0')),
        entry(L"{L7}", L"2.0", L"win32", "seven.dll"),
        // win64 alone.
        entry(L"{L8}", L"1.0", L"win64", "w64.dll"),
    };
    c.lookups = {
        {L"{L1}", {1, 0}, L"one32.dll"},
        {L"{L1}", {-1, -1}, L"two64.dll"},
        {L"{L1}", {3, 0}, L"two64.dll"},
        {L"{L2}", {-1, -1}, L"nine.dll"},
        {L"{L2}", {10, 0}, L"nine.dll"},
        {L"{L3}", {2, 0}, L"ok.dll"},
        {L"{L4}", {1, 0}, L""},
        {L"{L5}", {-1, -1}, L"1a.dll"},
        {L"{L5}", {1, 10}, L"1a.dll"},
        {L"{L5}", {1, 9}, L"19.dll"},
        {L"{L6}", {1, 10}, L"hand.dll"},
        {L"{L7}", {-1, -1}, L"seven.dll"},
        {L"{L8}", {1, 0}, L"w64.dll"},
        {L"{NONE}", {1, 0}, L""},
    };
    return c;
}

// Text for a failure message: runs of 16 or more of one character as {c*n}, NUL and
// other control characters as \0 and \xNN.
std::string shown(const Text& text) {
    Text out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t run = 1;
        while (i + run < text.size() && text[i + run] == text[i]) ++run;
        const wchar_t c = text[i];
        Text piece;
        if (c == L'\0') {
            piece = L"\\0";
        } else if (c < 0x20) {
            const wchar_t hex[] = L"0123456789abcdef";
            piece = Text(L"\\x") + hex[c >> 4] + hex[c & 15];
        } else {
            piece = Text(1, c);
        }
        if (run >= 16) {
            out += L"{" + piece + L"*" + std::to_wstring(run) + L"}";
            i += run;
        } else {
            out += piece;
            ++i;
        }
    }
    return to_utf8(out);
}

std::string shown(const ClassRecord& r) {
    return shown(r.clsid) + " | " + shown(r.progid) + " | " + shown(r.server) + " | " + shown(r.type) +
           " | " + shown(r.description) + " | " + shown(r.file) + " | " + shown(r.typelib);
}

std::string shown_read(Status open, Status read, const Text& data) {
    if (open != 0) return "open " + std::to_string(open);
    if (read != 0) return "open 0, read " + std::to_string(read);
    return "open 0, read 0: " + shown(data);
}

bool component_less(const Text& a, const Text& b) {
    std::size_t i = 0, j = 0;
    for (;;) {
        if (i > a.size()) return j <= b.size();
        if (j > b.size()) return false;
        const auto ea = std::min(a.find(L'\\', i), a.size());
        const auto eb = std::min(b.find(L'\\', j), b.size());
        const Text pa = a.substr(i, ea - i), pb = b.substr(j, eb - j);
        if (!equal_ignoring_case(pa, pb)) return text_less(pa, pb);
        i = ea + 1;
        j = eb + 1;
    }
}

}  // namespace

const std::vector<RegistryCase>& registry_cases() {
    static const std::vector<RegistryCase> cases = {classes_case(), values_case(), typelib_case()};
    return cases;
}

std::vector<FixtureKey> in_registry_order(const std::vector<FixtureKey>& fixture) {
    auto ordered = fixture;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const FixtureKey& a, const FixtureKey& b) { return component_less(a.path, b.path); });
    return ordered;
}

std::vector<Outcome> check_case(const RegistryCase& c, platform::RegistrySource& source) {
    std::vector<Outcome> outcomes;
    for (const auto& r : c.reads) {
        platform::KeyHandle key = 0;
        const Status open = source.open_key(platform::classes_root, r.path, key);
        Status read = 0;
        Text data;
        if (open == 0) {
            read = source.read_default(key, data);
            source.close_key(key);
        }
        outcomes.push_back({"read " + shown(r.path), shown_read(r.open, r.read, r.data), shown_read(open, read, data)});
    }
    for (const auto& l : c.listings) {
        std::string expected, actual;
        for (const auto& e : l.entries) expected += shown(e) + " | ";
        platform::KeyHandle key = 0;
        const Status open = source.open_key(platform::classes_root, l.path, key);
        if (open != 0) {
            actual = "open " + std::to_string(open);
        } else {
            // Bounded, so that a source that never ends cannot hang the test.
            for (std::uint32_t index = 0; index < 1000; ++index) {
                Text name;
                const Status status = source.enumerate_subkey(key, index, name);
                actual += (status == 0 ? shown(name) : "#" + std::to_string(status)) + " | ";
                if (status != 0 && status != more_data) break;
            }
            source.close_key(key);
        }
        outcomes.push_back({"subkeys of " + shown(l.path), expected, actual});
    }
    if (c.scan) {
        catalogue::ClassTable table;
        catalogue::scan_registry(source, table);
        const auto& expected = *c.scan;
        const std::size_t n = std::max(expected.size(), table.records.size());
        for (std::size_t i = 0; i < n; ++i)
            outcomes.push_back({"scan record " + std::to_string(i),
                                i < expected.size() ? shown(expected[i]) : "(none)",
                                i < table.records.size() ? shown(table.records[i]) : "(none)"});
    }
    // The platforms of a 64-bit build, whatever this build is: the table covers both orders.
    static const Text win64_win32[] = {L"win64", L"win32"};
    for (const auto& l : c.lookups) {
        const Text file = catalogue::find_typelib_file(source, l.identifier, l.version, win64_win32);
        outcomes.push_back({"typelib file of " + shown(l.identifier) + " " + std::to_string(l.version.major) + "." +
                                std::to_string(l.version.minor),
                            shown(l.file), shown(file)});
    }
    return outcomes;
}

}  // namespace tessaline::test
