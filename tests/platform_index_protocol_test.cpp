// The indexer's messages come back as they were sent, whatever pieces the pipe cuts the
// stream into, and bytes that are cut short or garbled are the component's failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/index_protocol.h"

namespace tessaline {
namespace {

using namespace platform;

// Texts of every kind the lists hold: empty, with a NUL inside, outside Latin-1.
const std::vector<IndexedRecord> classes = {
    {L"{0000000A-0000-0000-0000-000000000000}", L"Widgets.Thing", L"Widgets", L"Thing",
     L"A thing", L"C:\\widgets.dll", L"{0000000B-0000-0000-0000-000000000000}1.0"},
    {L"", L"", L"", L"", Text(L"x\0y", 3), L"C:\\\u00e9\u4e2d.tlb", L""},
    {},
};

// The rows are not sorted by list and differ in their number of columns, down to none, so a reader
// that sorts them or assumes a fixed width shows up.
const ClassListing listing = {
    7,
    L"C:\\damaged.tlb",
    {{0, {L"Red", L"-1 (&HFFFFFFFF)", L"red"}},
     {2, {L"Run", L"Run(Count As Long, Optional Name As String = \"x\")", L""}},
     {3, {}},
     {1, {Text(L"a\0b", 3), L"\u4e2d"}}},
};

// Turns a listing into one comparable text. Each column is followed by its length, as in "red/3,",
// so that a NUL inside a text or an empty column still makes a difference.
std::string text_of(const ClassListing& l) {
    std::string out = std::to_string(l.ordinal) + "|" + to_utf8(l.unreadable_library);
    for (const auto& row : l.rows) {
        out += "|" + std::to_string(row.list) + ":";
        for (const auto& c : row.columns) out += to_utf8(c) + "/" + std::to_string(c.size()) + ",";
    }
    return out;
}

TEST(IndexProtocol, MessagesComeBackAsSentInAnyPieces) {
    // Four frames back to back, the last with an empty body, which must arrive as a message of its
    // own.
    const std::string stream = frame(classes_message(classes)) + frame(listing_message(listing)) +
                               frame(listing_message(ClassListing{})) + frame("");
    // Pieces of 1 and 3 bytes cut through the frame lengths as well as the bodies; the last size
    // delivers all four frames in a single call.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{64}, stream.size()}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece) + " bytes");
        FrameSplitter splitter;
        std::vector<std::string> messages;
        // After each piece the splitter is emptied in a loop, because one piece can complete
        // several frames. The last piece may be shorter, hence the min.
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            splitter.add(stream.data() + at, std::min(piece, stream.size() - at));
            while (auto message = splitter.next()) messages.push_back(*message);
        }
        EXPECT_FALSE(splitter.partial());
        // Fatal on a mismatch, as the messages are picked by index below.
        ASSERT_EQ(messages.size(), 4u);
        EXPECT_EQ(read_classes_message(messages[0]), classes);
        EXPECT_EQ(text_of(read_listing_message(messages[1])), text_of(listing));
        EXPECT_EQ(text_of(read_listing_message(messages[2])), text_of(ClassListing{}));
        EXPECT_EQ(messages[3], "");
    }
}

// Each message is damaged in one way: cut, padded or with a false count. A byte left over is as
// much a failure as a missing one, so a reader has to use up its message exactly.
TEST(IndexProtocol, CutOrGarbledMessagesAreTheComponentsFailure) {
    const std::string listed = listing_message(listing);
    const std::string sent = classes_message(classes);
    std::string huge_count = listed;
    // The offset passes two four-byte fields and the library's name in wide characters. With this
    // byte set, the count claims at least 127 rows where 4 follow.
    huge_count[4 + 4 + listing.unreadable_library.size() * sizeof(wchar_t)] = '\x7f';  // row count
    // These capture nothing, so they convert to the plain function pointer in the table. The
    // results are dropped, as the exception is what counts.
    const auto read_listing = [](const std::string& m) { read_listing_message(m); };
    const auto read_classes = [](const std::string& m) { read_classes_message(m); };
    const struct {
        const char* what;
        void (*read)(const std::string&);
        std::string message;
    } cases[] = {
        {"an empty listing", read_listing, ""},
        {"a listing cut in its first row", read_listing, listed.substr(0, listed.size() / 2)},
        {"a listing one byte short", read_listing, listed.substr(0, listed.size() - 1)},
        {"a listing with a byte left over", read_listing, listed + "x"},
        {"a row count beyond the bytes", read_listing, huge_count},
        {"empty classes", read_classes, ""},
        {"classes one byte short", read_classes, sent.substr(0, sent.size() - 1)},
        {"classes with a byte left over", read_classes, sent + "x"},
    };
    for (const auto& c : cases) EXPECT_THROW(c.read(c.message), ComponentFailure) << c.what;

    FrameSplitter splitter;
    // A length field alone, claiming a frame of a huge size. The splitter must fail on it at once
    // rather than wait for bytes that would never come.
    const std::string garbled_length = "\xff\xff\xff\x7f";
    splitter.add(garbled_length.data(), garbled_length.size());
    EXPECT_THROW(splitter.next(), ComponentFailure);

    // A frame that lacks its last byte is no failure for the splitter, since the rest may still
    // arrive: next gives nothing and partial tells that bytes are pending.
    FrameSplitter short_frame;
    const std::string framed = frame("abc");
    short_frame.add(framed.data(), framed.size() - 1);
    EXPECT_FALSE(short_frame.next());
    EXPECT_TRUE(short_frame.partial());
}

}  // namespace
}  // namespace tessaline
