// The saved index: a file written is read back as it was; any other file is refused
// whole; and at start the saved index answers the classes whose registry record and
// library file are unchanged, sends the rest to the indexer, and forgets the classes gone.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "catalogue/class_table.h"
#include "tests/ui_fixture.h"
#include "ui/indexing.h"
#include "ui/member_index.h"
#include "ui/saved_index.h"
#include "ui/start_up.h"

namespace tessaline {
namespace {

using ui::IndexedList;

ui::SavedIndex sample_index() {
    ui::SavedIndex index;
    index.libraries = {{L"C:\\lib\\one.dll", 0x01D9'0000'1234'5678ull, 4096},
                       {L"C:\\Ünïcode\\\u00e9\u4e2d.tlb", 1, 0}};
    // The classes refer to libraries by their place, 0 and 1, and the third has none. Between them
    // they cover edges of the format: quotes in a cell, a row without cells, a class without rows
    // and empty texts.
    index.classes = {
        {L"One.Class|{1}", L"{1}", L"C:\\lib\\one.dll", L"", 0, L"",
         {{IndexedList::constant, {L"Red", L"1", L""}},
          {IndexedList::method, {L"Open", L"Sub Open (a As String)", L"Opens \"it\""}},
          {IndexedList::event, {}}}},
        {L"Two.Class|{2}", L"{2}", L"two.ocx", L"{ABC}1.0", 1, L"{ABC}1.0", {}},
        {L"", L"", L"", L"", ui::SavedClass::no_library, L"", {{IndexedList::property, {L"", L"\u00ff"}}}},
    };
    return index;
}

// Compares field by field; a field added to the saved types has to be added here too, or its loss
// in writing or reading would go unnoticed. The counts are compared first so that the loops can
// index both sides.
bool same(const ui::SavedIndex& a, const ui::SavedIndex& b) {
    if (a.libraries.size() != b.libraries.size() || a.classes.size() != b.classes.size()) return false;
    for (std::size_t i = 0; i < a.libraries.size(); ++i)
        if (a.libraries[i].path != b.libraries[i].path || a.libraries[i].write_time != b.libraries[i].write_time ||
            a.libraries[i].size != b.libraries[i].size)
            return false;
    for (std::size_t i = 0; i < a.classes.size(); ++i) {
        const auto &x = a.classes[i], &y = b.classes[i];
        if (x.key != y.key || x.clsid != y.clsid || x.file != y.file || x.typelib != y.typelib ||
            x.library != y.library || x.unreadable_library != y.unreadable_library || x.rows.size() != y.rows.size())
            return false;
        for (std::size_t r = 0; r < x.rows.size(); ++r)
            if (x.rows[r].list != y.rows[r].list || x.rows[r].columns != y.rows[r].columns) return false;
    }
    return true;
}

TEST(SavedIndex, OnlyAnIntactFileOfThisVersionIsBelieved) {
    const std::string good = ui::write_saved_index(sample_index());
    const auto read = ui::read_saved_index(good);
    ASSERT_TRUE(read);
    EXPECT_TRUE(same(*read, sample_index()));
    EXPECT_TRUE(ui::read_saved_index(ui::write_saved_index({})));  // an empty index is a good file

    const auto with = [&](const std::function<void(std::string&)>& change) {
        std::string bytes = good;
        change(bytes);
        return bytes;
    };
    ui::SavedIndex bad_place = sample_index();
    // The sample has two libraries, so 2 is the first place out of range. The file is written in
    // the regular way with a fitting checksum, so the reader must check the place itself.
    bad_place.classes[0].library = 2;  // past the libraries
    ui::SavedIndex bad_list = sample_index();
    bad_list.classes[0].rows[0].list = static_cast<IndexedList>(4);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The positions follow from the header: 8 bytes of magic, 4 of version at 8, 8 of payload size
    // at 12, 8 of checksum at 20, and the payload from 28. So the cut at 20 loses the checksum,
    // the one at 28 leaves a header without its payload, and the middle of the file lies in the
    // payload.
    const Case cases[] = {
        {"empty", ""},
        {"cut in the header", good.substr(0, 20)},
        {"header only", good.substr(0, 28)},
        {"cut by one byte", good.substr(0, good.size() - 1)},
        {"a byte more", good + '\0'},
        {"a payload byte changed", with([](std::string& b) { b[b.size() / 2] ^= 0x20; })},
        {"the checksum changed", with([](std::string& b) { b[20] ^= 1; })},
        {"the size changed", with([](std::string& b) { b[12] ^= 1; })},
        {"foreign: a text file", "[window]\r\nleft=10\r\n"},
        {"foreign: another magic", with([](std::string& b) { b[0] = 'X'; })},
        {"a newer version", with([](std::string& b) { b[8] = static_cast<char>(ui::saved_index_version + 1); })},
        {"an older version", with([](std::string& b) { b[8] = 0; })},
        {"a class's library out of place", ui::write_saved_index(bad_place)},
        {"a row of no list", ui::write_saved_index(bad_list)},
        {"zeros", std::string(good.size(), '\0')},
    };
    for (const auto& c : cases) EXPECT_FALSE(ui::read_saved_index(c.bytes)) << c.what;
    // Every cut of a good file is refused, wherever it falls.
    for (std::size_t size = 0; size < good.size(); ++size)
        ASSERT_FALSE(ui::read_saved_index(good.substr(0, size))) << "cut at " << size;
}

// A file written by an earlier build reads the same, and this build writes those very
// bytes: little-endian numbers, UTF-16 texts (a pair for a character beyond U+FFFF) on any
// machine, whatever its wchar_t.
TEST(SavedIndex, TheBytesOfAFileAreTheSameOnEveryBuild) {
    ui::SavedIndex index;
    // Eight different bytes in the time make a wrong byte order visible: 0x0102030405060708 must
    // come out as 08 07 06 05 04 03 02 01.
    index.libraries = {{L"C:\\a", 0x0102030405060708ull, 9}};
    index.classes = {{L"K", L"{1}", L"f", L"", 0, L"u", {{IndexedList::method, {L"\u00e9\U0001F600"}}}}};
    // The payload size 5b is 91 bytes: 32 for the library and its count, 40 for the class count
    // and the class up to its library place, and 19 for the row and its count. A text is preceded
    // by its length in UTF-16 units, not characters, so the last one, with its pair d83d de00,
    // counts 3. The class's library place is written after its last text, though the initializer
    // above gives it before.
    const std::string golden_hex =
        "54534c4e4944581a"  // magic
        "01000000"          // version
        "5b00000000000000"  // payload size
        "b2123cd7b7e1d708"  // payload checksum
        "01000000" "0400000043003a005c006100" "0807060504030201" "0900000000000000"  // a library
        "01000000" "010000004b00" "030000007b0031007d00" "010000006600" "00000000" "010000007500"
        "00000000"                                         // its class, of library 0
        "01000000" "02" "01000000" "03000000e9003dd800de";  // a method row: "\u00e9" and a pair
    std::string golden;
    for (std::size_t i = 0; i + 1 < golden_hex.size(); i += 2)
        golden.push_back(static_cast<char>(std::stoi(golden_hex.substr(i, 2), nullptr, 16)));
    const std::string written = ui::write_saved_index(index);
    std::string written_hex;
    // The byte must be unsigned: with a signed char, b2 would be negative, and shifting it would
    // index outside digits.
    for (const unsigned char byte : written) {
        const char digits[] = "0123456789abcdef";
        written_hex += digits[byte >> 4];
        written_hex += digits[byte & 15];
    }
    EXPECT_EQ(written_hex, golden_hex);
    // Reads the fixed bytes and not the ones just written, so an equal mistake in writer and
    // reader cannot cancel out.
    const auto read = ui::read_saved_index(golden);
    ASSERT_TRUE(read);
    EXPECT_TRUE(same(*read, index));
}

// The stamps of the fixture's library files, as the file system would give them.
struct Stamps {
    // A path missing here has no stamp, which stands for a file that is gone. The size is always
    // 1000, so a changed time alone marks a rewritten file.
    std::map<Text, std::uint64_t> times{{L"C:\\aardvark.dll", 100}, {L"C:\\beta.dll", 200}};
    platform::StampOf function() const {
        // The lambda holds this, not a copy: the Stamps must outlive the function it gives, and
        // later changes of times show through it.
        return [this](const Text& path) -> std::optional<platform::FileStamp> {
            const auto found = times.find(path);
            if (found == times.end()) return std::nullopt;
            return platform::FileStamp{path, found->second, 1000};
        };
    }
};

// Indexes the window's classes through list_class over the same world, as the indexer does.
void index_all(test::WindowFixture& f, ui::Indexing& indexing, std::vector<platform::IndexedRecord> sent) {
    // A second window plays the indexer, so the listings reach f through class_listed and not
    // through shared state. It gets its lists from prepare_member_lists, without a Form_Load.
    test::WindowFixture indexer;
    indexer.add_world();
    ui::prepare_member_lists(indexer.window);
    for (std::uint32_t i = 0; i < sent.size(); ++i) {
        auto listing = ui::list_class(indexer.window, ui::record_of(sent[i]));
        // The ordinal is the class's place in the records sent, by which class_listed can tell
        // whose rows these are.
        listing.ordinal = i;
        ui::class_listed(f.window, indexing, listing);
    }
    ui::indexing_over(f.window, indexing);
}

std::vector<Text> progids(const std::vector<platform::IndexedRecord>& sent) {
    std::vector<Text> names;
    for (const auto& record : sent) names.push_back(ui::record_of(record).progid);
    return names;
}

TEST(SavedIndex, AStartAnswersTheUnchangedClassesAndIndexesTheRest) {
    const Stamps stamps;
    test::WindowFixture first;
    first.add_world();
    ui::Form_Load(first.window);
    ui::Indexing indexing;
    index_all(first, indexing, ui::start_indexing(first.window, indexing));
    const auto file = ui::write_saved_index(ui::index_to_save(first.window, indexing, stamps.function()));
    const auto saved = ui::read_saved_index(file);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->classes.size(), 3u);
    ASSERT_EQ(saved->libraries.size(), 2u);

    struct Case {
        const char* what;
        std::function<void(test::WindowFixture&, Stamps&)> change;
        std::vector<Text> sent;  // to the indexer, in order
        std::size_t answered;
    };
    // A changed stamp sends the classes of that library: 201 instead of 200 for beta.dll sends
    // both Beta classes and leaves 1 answered. A changed registry record sends its own class
    // alone, even when, as with C:\BETA.dll, the path differs from the stamped one in case alone.
    const Case cases[] = {
        {"nothing changed", [](auto&, auto&) {}, {}, 3},
        {"a library file rewritten", [](auto&, Stamps& s) { s.times[L"C:\\beta.dll"] = 201; },
         {L"Beta.One", L"Beta.Two"}, 1},
        {"a library file gone", [](auto&, Stamps& s) { s.times.erase(L"C:\\aardvark.dll"); }, {L"Aardvark"}, 2},
        {"a class's File changed",
         [](test::WindowFixture& f, auto&) {
             f.registry.set(L"CLSID\\" + test::beta_two_clsid + L"\\InprocServer32", "C:\\BETA.dll");
         },
         {L"Beta.Two"}, 2},
        {"a class given a TypeLib",
         [](test::WindowFixture& f, auto&) {
             f.registry.set(L"CLSID\\" + test::aardvark_clsid + L"\\TypeLib", "{00000000-0000-0000-0000-0000000000AA}");
         },
         {L"Aardvark"}, 2},
    };
    for (const auto& c : cases) {
        Stamps now;
        test::WindowFixture f;
        f.add_world();
        // Comes before Form_Load, which reads the registry; a change made after it would not be in
        // the table that start_indexing compares.
        c.change(f, now);
        ui::Form_Load(f.window);
        ui::Indexing again;
        const auto sent = ui::start_indexing(f.window, again, *saved, now.function());
        EXPECT_EQ(progids(sent), c.sent) << c.what;
        EXPECT_EQ(again.answered_from_saved, c.answered) << c.what;
        EXPECT_EQ(again.done, c.answered) << c.what;
        EXPECT_EQ(f.window.progress_indexing.visible, !c.sent.empty()) << c.what;
        // What was answered is what indexing lists.
        for (const auto& entry : first.window.member_index.classes) {
            // A class sent to the indexer has no entry yet and is passed over; the count after the
            // loop makes sure that just those are missing.
            const auto* answered = ui::indexed_class(f.window.member_index, entry.key);
            if (!answered) continue;
            ASSERT_EQ(answered->rows.size(), entry.rows.size()) << c.what;
            for (std::size_t r = 0; r < entry.rows.size(); ++r)
                EXPECT_EQ(answered->rows[r].columns, entry.rows[r].columns) << c.what;
        }
        EXPECT_EQ(f.window.member_index.classes.size(), c.answered) << c.what;
    }

    // A class gone from the registry is not answered, nor kept in the next file.
    test::WindowFixture fewer;
    // Without Aardvark in the registry, its saved class has no record to answer. C:\aardvark.dll
    // then serves no class and drops out of the next file, which leaves 1 library.
    fewer.add_beta();
    ui::Form_Load(fewer.window);
    ui::Indexing again;
    EXPECT_TRUE(ui::start_indexing(fewer.window, again, *saved, stamps.function()).empty());
    EXPECT_EQ(again.answered_from_saved, 2u);
    ui::indexing_over(fewer.window, again);
    const auto next = ui::index_to_save(fewer.window, again, stamps.function());
    ASSERT_EQ(next.classes.size(), 2u);
    EXPECT_EQ(next.libraries.size(), 1u);
}

TEST(SavedIndex, AClassLeftOutIsTriedAgainAndARefusedLibraryStaysCounted) {
    const Stamps stamps;
    test::WindowFixture f;
    f.add_world();
    ui::Form_Load(f.window);
    ui::Indexing indexing;
    const auto sent = ui::start_indexing(f.window, indexing);
    ASSERT_EQ(progids(sent), (std::vector<Text>{L"Aardvark", L"Beta.One", L"Beta.Two"}));
    // The listing carries a refused library and no rows. That still is an answer, so Aardvark is
    // saved and not tried again. Its ordinal keeps its default and fits the first class sent.
    platform::ClassListing refused;
    refused.unreadable_library = L"{00000000-0000-0000-0000-0000000000AA}1.0";
    ui::class_listed(f.window, indexing, refused);  // Aardvark: its library refused
    ui::indexer_lost(f.window, indexing);           // Beta.One kills the indexer: Beta is left out
    ui::indexing_over(f.window, indexing);
    const auto saved = ui::index_to_save(f.window, indexing, stamps.function());
    // The Beta classes got no answer and are not saved; for that reason the next start sends them
    // again.
    ASSERT_EQ(saved.classes.size(), 1u);
    EXPECT_EQ(saved.classes[0].unreadable_library, refused.unreadable_library);

    test::WindowFixture next;
    next.add_world();
    ui::Form_Load(next.window);
    ui::Indexing again;
    EXPECT_EQ(progids(ui::start_indexing(next.window, again, saved, stamps.function())),
              (std::vector<Text>{L"Beta.One", L"Beta.Two"}));
    // The count comes from the saved class alone, as Aardvark is not sent this time.
    EXPECT_EQ(next.window.member_index.unreadable_libraries, 1u);
    EXPECT_NE(next.window.text_find.tooltip.find(L"1 library could not be read"), Text::npos);
}

}  // namespace
}  // namespace tessaline
