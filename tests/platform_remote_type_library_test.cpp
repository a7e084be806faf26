// The component over a channel answers as the component itself does, and a channel that
// fails or answers short is the component's failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/remote_type_library.h"
#include "tests/support/fake_type_library.h"

namespace tessaline {
namespace {

using namespace platform;
using test::FakeReader;
using enum InvokeKind;

// The other side in this process: each request answered by a server at once.
struct Loopback final : Channel {
    // The server lives as long as the channel and keeps the libraries opened through it, so a
    // second Loopback over the same reader acts as a restarted other side.
    explicit Loopback(TypeLibReader& reader) : server(reader) {}
    std::string round_trip(const std::string& request) override {
        // Counted before the answer is made, so a trip that ends in an exception counts too.
        ++trips;
        const std::string answer = server.answer(request);
        // The server has handled the request by now; the hook changes what the caller gets to see,
        // not what the server did.
        return answer_as ? answer_as(answer) : answer;
    }
    TypeLibraryServer server;
    int trips = 0;
    // Empty for an untouched answer. It may shorten, pad or replace the answer, or throw to play a
    // channel that gives none.
    std::function<std::string(const std::string&)> answer_as;  // what reaches the caller
};

const Text file = L"C:\\lib.dll";
const Text second_file = L"C:\\second.tlb";

// A library with something of every kind, failures among them.
FakeReader rich_reader() {
    FakeReader reader;
    auto& lib = reader.files[file];
    lib.coclasses = {{L"Thing", L"{0000000A-0000-0000-0000-000000000000}"}, {L"Other", L"{B}"}};
    lib.interfaces = {{L"IThing", L"{0000000D-0000-0000-0000-000000000000}"}};
    // 65535 is the largest number in 16 unsigned bits; a narrowing or a sign gained on the way
    // would change the printed version.
    lib.version = {5, 65535};
    lib.constant_groups = {{L"Colours", 0}, {L"Hidden", 16}};
    lib.help_text = L"The library";
    auto& thing = lib.types[L"Thing"];
    // Run covers the kinds of parameter: required, with a default whose text holds a NUL, and
    // optional with a named type. Size and Parent are changed by index below, so their places in
    // this list matter.
    thing.members = {
        test::method(L"Run", INVOKE_FUNC,
                     {test::param(L"Count", test::scalar(vt_i4)),
                      test::default_param(L"Name", test::scalar(vt_bstr), test::string(Text(L"x\0y", 3))),
                      test::optional_param(L"Other", test::named(L"Widget", vt_array))},
                     test::scalar(vt_void), L"Runs", 1),
        test::method(L"Size", INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT, {}, test::array_of(vt_r8), L"", 2),
        test::method(L"Parent", INVOKE_PROPERTYGET, {}, test::named(std::nullopt), L"", 3),
    };
    // No parameters but an optional count of -1, a negative number that has to survive the
    // transfer.
    thing.members[1].detail.parameters = ParamSet{{}, -1};
    // One part of the detail fails while the rest of it stays readable, unlike Gone below, whose
    // whole detail fails.
    thing.members[2].detail.value_type = Fallible<TypeDetail>::failed();
    thing.members.push_back(test::method(L"Gone", INVOKE_FUNC, {}, test::scalar(vt_i2), L"", 4));
    // The member is still found by a search; asking for its detail is what fails.
    thing.members.back().detail_fails = true;
    thing.events = {test::method(L"Changed", INVOKE_EVENT, {}, test::scalar(vt_void), L"", 9)};
    auto& colours = lib.types[L"Colours"];
    // An integer, a real and a date, so that both number fields of a Variant are carried. 3.25 and
    // 45000.5 are exact in binary and print the same on both sides.
    colours.constants = {test::constant(L"Red", test::integer(vt_i4, -1), L"red", 1),
                         test::constant(L"Pi", test::real(vt_r8, 3.25), L"", 2),
                         test::constant(L"When", test::real(vt_date, 45000.5), L"", 3)};
    colours.constants[1].detail.help_text = Fallible<Text>::failed();
    // Creates the type with nothing in it. The next lines let two different steps fail: listing
    // the members of Silent, and making the constants search on Thing.
    lib.types[L"Silent"];
    lib.fail.find_members.insert({L"Silent", search_members});
    lib.fail.make_search.insert({L"Thing", search_constants});
    reader.files[second_file].coclasses = {{L"Second", L"{C}"}};
    // The second library opens and lists its class, but its help text fails: one failed answer
    // must not spoil the others that come with the open.
    reader.files[second_file].fail.help_text = true;
    return reader;
}

// Prints all the fields whatever the type says, so a stray value in an unused field is noticed.
// The length exposes a text cut at a NUL.
std::string variant_text(const Variant& v) {
    return std::to_string(v.type) + ":" + std::to_string(v.integer) + ":" +
           std::to_string(v.real) + ":" + to_utf8(v.text) + "/" + std::to_string(v.text.size());
}

std::string type_text(const TypeDetail& t) {
    return std::to_string(t.type_code) + " " + variant_text(t.sample_value) + " " +
           (t.named_type ? to_utf8(*t.named_type) : "<none>");
}

template <typename Read>
std::string or_fails(Read&& read) {
    try {
        return read();
    } catch (const ComponentFailure&) {
        return "fails";
    }
}

template <typename T, typename Show>
std::string fallible_text(const Fallible<T>& f, Show&& show) {
    return f.ok() ? show(f.get()) : "fails";
}

// Everything a caller can learn of a library: its own answers, then each search's.
std::string observe(TypeLibrary& library) {
    std::string seen;
    seen += "path " + or_fails([&] { return to_utf8(library.file_path()); }) + "\n";
    seen += "coclasses " + or_fails([&] {
                std::string s;
                for (const auto& e : library.coclass_entries()) s += to_utf8(e.name + L"=" + e.guid_text) + ";";
                return s;
            }) + "\n";
    seen += "interfaces " + or_fails([&] {
                std::string s;
                for (const auto& e : library.interface_entries()) s += to_utf8(e.name + L"=" + e.guid_text) + ";";
                return s;
            }) + "\n";
    seen += "version " + or_fails([&] {
                const auto v = library.version();
                return std::to_string(v.major) + "." + std::to_string(v.minor);
            }) + "\n";
    seen += "groups " + or_fails([&] {
                std::string s;
                for (const auto& g : library.constant_groups())
                    s += to_utf8(g.name) + "=" + std::to_string(g.group_attribute) + ";";
                return s;
            }) + "\n";
    seen += "help " + or_fails([&] { return to_utf8(library.help_text(0)); }) + "\n";
    // Both filters are set before the first search, so that all the searches below run under them.
    library.set_type_filter(excluded_types, 0, -1);
    library.set_member_filter(excluded_functions, excluded_variables);
    // Besides the ordinary searches, three are meant to fail: the constants of Thing, the members
    // of Silent, and a type the library does not have.
    const std::pair<Text, SearchKind> searches[] = {
        {L"Thing", search_members}, {L"Thing", search_events}, {L"Thing", search_constants},
        {L"Colours", search_constants}, {L"Silent", search_members}, {L"Missing", search_members}};
    for (const auto& [name, kind] : searches) {
        // A throw from make_search or from find_members turns the whole search into "fails"; the
        // text does not tell which of the two it was. A remote library, which fetches both in one
        // trip, may therefore report it at either call.
        seen += "search " + to_utf8(name) + " " + std::to_string(kind) + ": " + or_fails([&] {
            const SearchHandle handle = library.make_search(name, kind);
            // Of the handle, the constants bit alone is shown. The rest of its value may differ
            // between the two sides.
            std::string s = (handle & constants_search_bit) ? "constants\n" : "\n";
            for (const auto& hit : library.find_members(handle, -1)) {
                s += "  " + to_utf8(hit.name) + " " + std::to_string(hit.member_id) + " " +
                     std::to_string(static_cast<int>(hit.invoke_kind)) + ": " + or_fails([&] {
                         // A detail is asked for by invoke kind and member number together. Its
                         // failure costs this hit's line and not the search, as with Gone.
                         const MemberDetail d = library.member_detail(handle, hit.invoke_kind, hit.member_id, 0);
                         return fallible_text(d.parameters, [](const ParamSet& p) {
                                    std::string ps = std::to_string(p.optional_count) + "(";
                                    for (const auto& q : p.parameters)
                                        ps += to_utf8(q.name) + " " + std::to_string(q.optional_flag) +
                                              std::to_string(q.has_default) + " " +
                                              variant_text(q.default_value) + " " +
                                              type_text(q.value_type) + ",";
                                    return ps + ")";
                                }) +
                                " " + fallible_text(d.value_type, type_text) + " " +
                                fallible_text(d.constant_value, variant_text) + " " +
                                fallible_text(d.help_text, [](const Text& t) { return to_utf8(t); });
                     }) + "\n";
            }
            return s;
        }) + "\n";
    }
    return seen;
}

TEST(RemoteTypeLibrary, AnswersAsTheComponentItself) {
    // Two readers with equal contents, so that the calls on one side can't influence the other.
    FakeReader direct = rich_reader(), served = rich_reader();
    Loopback channel(served);
    RemoteTypeLibReader remote(channel);
    struct Case {
        const char* note;
        std::function<std::unique_ptr<TypeLibrary>(TypeLibReader&)> open;
    };
    const Case cases[] = {
        {"a library from its file", [](TypeLibReader& r) { return r.library_from_file(file); }},
        {"a file's library loaded into a fresh one",
         [](TypeLibReader& r) {
             auto library = r.new_library();
             library->set_file_path(second_file);
             return library;
         }},
        {"a library loaded over another",
         [](TypeLibReader& r) {
             // Starts with the second file, whose help text fails. After the load every answer
             // must be that of the first file, with none of the earlier ones kept.
             auto library = r.library_from_file(second_file);
             library->set_file_path(file);
             return library;
         }},
    };
    for (const auto& c : cases) {
        const std::string expected = observe(*c.open(direct));
        EXPECT_EQ(observe(*c.open(remote)), expected) << c.note;
    }
    EXPECT_THROW(remote.library_from_file(L"C:\\none.dll"), ComponentFailure);
    // A load that fails must leave the library as it was, still answering for its former file.
    auto kept = remote.library_from_file(second_file);
    EXPECT_THROW(kept->set_file_path(L"C:\\none.dll"), ComponentFailure);
    EXPECT_EQ(kept->file_path(), second_file);
}

// One round trip opens a library, one makes each search: hits and details come with it.
TEST(RemoteTypeLibrary, OneRoundTripPerOpenAndPerSearch) {
    // Trips are counted on the channel: the open makes one, and the three calls after it are
    // served from what came with it. The search makes the second, and the loop over its hits adds
    // none.
    FakeReader served = rich_reader();
    Loopback channel(served);
    RemoteTypeLibReader remote(channel);
    auto library = remote.library_from_file(file);
    library->coclass_entries();
    library->constant_groups();
    library->help_text(0);
    EXPECT_EQ(channel.trips, 1);
    const auto handle = library->make_search(L"Thing", search_members);
    for (const auto& hit : library->find_members(handle, -1)) {
        // Thing has the member Gone, whose detail fails. The failure is expected here, and it too
        // must be known without another trip.
        try {
            library->member_detail(handle, hit.invoke_kind, hit.member_id, 0);
        } catch (const ComponentFailure&) {
        }
    }
    EXPECT_EQ(channel.trips, 2);
}

// The other side started afresh has lost its libraries: a search opens the file again.
TEST(RemoteTypeLibrary, ASearchAfterARestartOpensTheLibraryAgain) {
    // The reader is shared by both channels, so the file can still be opened after the switch;
    // what gets lost is the first server's memory of it.
    FakeReader served = rich_reader();
    Loopback first(served);
    // Forwards to whichever channel is set, so the remote reader keeps one channel while the side
    // behind it is exchanged.
    struct Switching final : Channel {
        Channel* to = nullptr;
        std::string round_trip(const std::string& request) override { return to->round_trip(request); }
    } channel;
    channel.to = &first;
    RemoteTypeLibReader remote(channel);
    auto library = remote.library_from_file(file);
    // A new server that has not been asked to open anything, while the library object still refers
    // to what the first one opened.
    Loopback restarted(served);
    channel.to = &restarted;
    const auto handle = library->make_search(L"Colours", search_constants);
    // Colours has three constants, so the search ran on the right file and not on an empty
    // library.
    EXPECT_EQ(library->find_members(handle, -1).size(), 3u);
}

// No answer, or a cut or padded one: every operation that needs it fails as the
// component fails, and nothing reads past what came.
TEST(RemoteTypeLibrary, AFailedOrDamagedAnswerIsTheComponentsFailure) {
    FakeReader served = rich_reader();
    Loopback channel(served);
    RemoteTypeLibReader remote(channel);
    auto library = remote.library_from_file(file);

    std::size_t full = 0;
    // Notes the size of the intact answer and passes it on: the comma first assigns, then gives
    // the answer as the result.
    channel.answer_as = [&](const std::string& answer) { return full = answer.size(), answer; };
    library->make_search(L"Thing", search_members);
    // Guards the loop below: with a tiny or empty answer it would test next to nothing.
    ASSERT_GT(full, 100u);
    // Each length from zero to one byte short is tried, so the cut falls inside every field at
    // some point. The number in the message tells the length that went wrong.
    for (std::size_t cut = 0; cut < full; ++cut) {
        channel.answer_as = [cut](const std::string& answer) { return answer.substr(0, cut); };
        EXPECT_THROW(library->make_search(L"Thing", search_members), ComponentFailure) << cut;
    }
    // A complete answer with one byte too many. It is refused for a search and for an open alike.
    channel.answer_as = [](const std::string& answer) { return answer + '\0'; };
    EXPECT_THROW(library->make_search(L"Thing", search_members), ComponentFailure);
    EXPECT_THROW(remote.library_from_file(file), ComponentFailure);
    // A count far beyond the bytes that follow.
    channel.answer_as = [](const std::string&) { return std::string("\1\1\xff\xff\xff\x7f", 6); };
    EXPECT_THROW(library->make_search(L"Thing", search_members), ComponentFailure);
}

// No answer: the next request for that library is made once more, and an answer there
// clears the slate; a library left unanswered twice in a row fails at once from then on,
// without another round trip (it would crash or hang the other side again), and says why.
// Other libraries go on.
TEST(RemoteTypeLibrary, ALibraryLeftUnansweredIsTriedOnceMoreThenRefused) {
    FakeReader served = rich_reader();
    Loopback channel(served);
    RemoteTypeLibReader remote(channel);
    auto library = remote.library_from_file(file);
    auto second = remote.library_from_file(second_file);
    // From here on each trip ends in an exception, as if the other side had gone while working.
    const auto dies = [&] {
        channel.answer_as = [](const std::string&) -> std::string { throw ComponentFailure("died"); };
    };
    const auto search = [&] { return library->make_search(L"Colours", search_constants); };

    dies();
    EXPECT_THROW(search(), ComponentFailure);
    channel.answer_as = nullptr;
    // A success between failures sets the count back to zero. Without that, the next single
    // failure would already be the second and the library would be refused too early.
    EXPECT_NO_THROW(search());
    dies();
    EXPECT_THROW(search(), ComponentFailure);  // one failure again, after an answer
    EXPECT_THROW(search(), ComponentFailure);  // and the second in a row
    channel.answer_as = nullptr;
    // Taken after the second failure in a row; from here on the number must not rise until another
    // file is asked for.
    const int trips = channel.trips;
    // Written out instead of EXPECT_THROW because the message matters as well: it has to carry the
    // reason of the last failure, "died".
    try {
        search();
        ADD_FAILURE() << "a refused library was asked for";
    } catch (const ComponentFailure& failure) {
        EXPECT_STREQ(failure.what(),
                     "not tried again in this session, after two failures (the last: died)");
    }
    // The refusal belongs to the file, not to the library object: opening it afresh or loading it
    // into another library fails too, and neither makes a trip.
    EXPECT_THROW(remote.library_from_file(file), ComponentFailure);
    EXPECT_THROW(second->set_file_path(file), ComponentFailure);
    EXPECT_EQ(channel.trips, trips);
    EXPECT_EQ(library->file_path(), file);  // what came before stays
    // The refused load left the second library on its own file, which the next line shows to be
    // still open to requests.
    EXPECT_EQ(second->file_path(), second_file);
    EXPECT_NO_THROW(remote.library_from_file(second_file));
}

// A failed answer brings the other side's reason: the failure says it.
TEST(RemoteTypeLibrary, AFailedAnswerSaysWhy) {
    FakeReader direct = rich_reader(), served = rich_reader();
    Loopback channel(served);
    RemoteTypeLibReader remote(channel);
    // Gives the failure's message, or a fixed text when nothing was thrown.
    const auto why = [](auto&& act) -> std::string {
        try {
            act();
        } catch (const ComponentFailure& failure) {
            return failure.what();
        }
        return "no failure";
    };
    // The four places where a reason can arise: opening a file, loading one into an existing
    // library, a search that fails to be made, and a search on a type that is not there.
    const std::function<void(TypeLibReader&)> acts[] = {
        [](TypeLibReader& r) { r.library_from_file(L"C:\\none.dll"); },
        [](TypeLibReader& r) { r.new_library()->set_file_path(L"C:\\none.dll"); },
        [](TypeLibReader& r) { r.library_from_file(file)->make_search(L"Thing", search_constants); },
        [](TypeLibReader& r) { r.library_from_file(file)->make_search(L"Missing", search_members); },
    };
    for (const auto& act : acts) {
        const std::string expected = why([&] { act(direct); });
        // Without this, two sides that both succeed would compare equal and the case would prove
        // nothing.
        EXPECT_NE(expected, "no failure");
        EXPECT_EQ(why([&] { act(remote); }), expected);
    }
}

// With stamps, the answer to opening an unchanged file is kept, apart for each way of
// opening it, a failed answer too: the next library of it costs no round trip. A changed
// file, one without a stamp and a library left unanswered are asked for (or fail) as before.
TEST(RemoteTypeLibrary, KeepsTheOpenAnswersOfUnchangedFiles) {
    FakeReader direct = rich_reader(), served = rich_reader();
    Loopback channel(served);
    const Text missing = L"C:\\none.dll";
    // The test changes these times to play a file that was written to. The missing file has no
    // entry at first and so no stamp.
    std::map<Text, std::uint64_t> write_times = {{file, 1}, {second_file, 1}};
    RemoteTypeLibReader remote(channel, [&](const Text& path) -> std::optional<FileStamp> {
        const auto found = write_times.find(path);
        if (found == write_times.end()) return std::nullopt;
        // The last number stays the same, so the write time is what tells two stamps of a file
        // apart.
        return FileStamp{path, found->second, 100};
    });
    const auto open = [&] { return remote.library_from_file(file); };
    // The second way to the same file, through an empty library. Its answer is kept apart from
    // that of library_from_file.
    const auto load = [&] {
        auto library = remote.new_library();
        library->set_file_path(file);
        return library;
    };
    const auto fails = [&] { EXPECT_THROW(remote.library_from_file(missing), ComponentFailure); };
    struct Case {
        const char* step;
        std::function<void()> act;
        int trips;
    };
    // The steps build on each other and must run in this order: each one starts with the answers
    // and write times that those before it left. With write time 1 the two failing opens of the
    // missing file cost one trip together; with 2 the kept failure no longer holds and one more is
    // made.
    const Case cases[] = {
        {"the first open", [&] { open(); }, 1},
        {"the same file again", [&] { open(); }, 0},
        {"loaded into a library: an answer of its own", [&] { load(); }, 1},
        {"loaded again", [&] { load(); }, 0},
        {"the file changed", [&] { write_times[file] = 2; open(); }, 1},
        {"then unchanged", [&] { open(); }, 0},
        {"a file without a stamp, twice", [&] { fails(), fails(); }, 2},
        {"a failed answer is kept too", [&] { write_times[missing] = 1, fails(), fails(); }, 1},
        {"and asked for again once the file changed", [&] { write_times[missing] = 2, fails(); }, 1},
    };
    for (const auto& c : cases) {
        // The difference is compared, since the channel's counter runs on through all the steps.
        const int before = channel.trips;
        c.act();
        EXPECT_EQ(channel.trips - before, c.trips) << c.step;
    }
    // A library made from a kept answer has to be complete: it gives its own answers and can still
    // run its searches.
    EXPECT_EQ(observe(*open()), observe(*direct.library_from_file(file)));
    EXPECT_EQ(observe(*load()), observe(*direct.library_from_file(file)));

    channel.answer_as = [](const std::string&) -> std::string { throw ComponentFailure("died"); };
    // Two separate library objects of one file each lose a search. The open in between is served
    // from the kept answer, which is no sign of life from the other side and so does not reset the
    // count of failures.
    EXPECT_THROW(open()->make_search(L"Thing", search_members), ComponentFailure);
    EXPECT_THROW(open()->make_search(L"Thing", search_members), ComponentFailure);
    channel.answer_as = nullptr;
    const int trips = channel.trips;
    // The refusal comes before the kept answer: the file is unchanged and its answer is there, but
    // opening it fails all the same, without a trip.
    EXPECT_THROW(open(), ComponentFailure);
    EXPECT_EQ(channel.trips, trips);
}

// Requests that are empty, of an unknown kind or cut short. The server must neither throw nor stay
// silent but give an answer that begins with a zero byte, the mark of a failed one.
TEST(RemoteTypeLibrary, TheServerAnswersARequestItCannotReadAsFailed) {
    FakeReader served = rich_reader();
    TypeLibraryServer server(served);
    // The lengths are given where a request holds zero bytes, which would otherwise end the
    // literal: the last one is five bytes, not one.
    for (const std::string request : {std::string(), std::string("\x09"), std::string("\x01\x05", 2),
                                      std::string("\x03\0\0\0\0", 5)})
        EXPECT_EQ(server.answer(request).substr(0, 1), std::string(1, '\0')) << request.size();
}

}  // namespace
}  // namespace tessaline
