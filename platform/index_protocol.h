#pragma once
// The indexer in another process: the window's side sends it the classes to index, once,
// and the indexer sends back what inspecting each of them listed, one message a class as
// soon as it has it, in the order it was sent them. Nothing goes the other way after the
// classes: the indexer is ended when the window no longer wants it. Each message travels
// as a frame, a 32-bit length and that many bytes, as the type-library helper's do; unlike
// the helper's, the indexer's frames follow one another without being asked for.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/text.h"

namespace tessaline::platform {

// A class to index: its record's fields, in the class table's column order.
using IndexedRecord = std::vector<Text>;

// One row of a member list as the list shows it: the list (numbered as the window numbers
// its member lists), then the row's column texts.
struct ListedRow {
    std::uint8_t list = 0;
    std::vector<Text> columns;
};

// What inspecting one class listed.
struct ClassListing {
    std::uint32_t ordinal = 0;  // the class's place among the classes sent
    Text unreadable_library;    // the class's library when it could not be read; else empty
    std::vector<ListedRow> rows;
};

// Messages and their reading; a message cut short, garbled or with bytes left over is the
// component's failure (ComponentFailure).
std::string classes_message(const std::vector<IndexedRecord>& classes);
std::vector<IndexedRecord> read_classes_message(const std::string& message);
std::string listing_message(const ClassListing& listing);
ClassListing read_listing_message(const std::string& message);

// No message comes near this; a length beyond it is a garbled frame.
inline constexpr std::uint32_t largest_frame = 1u << 28;

// The frame of a message: its 32-bit length, then its bytes.
std::string frame(const std::string& message);

// The messages of a stream of frames, as its bytes come in pieces of any size.
class FrameSplitter {
public:
    void add(const char* bytes, std::size_t size);
    // The next message that has come whole; nothing until one has. A length beyond
    // largest_frame throws ComponentFailure: the stream is garbled from there on.
    std::optional<std::string> next();
    // Bytes of a frame that has begun to come and is not yet whole.
    bool partial() const { return at_ < bytes_.size(); }

private:
    std::string bytes_;
    std::size_t at_ = 0;  // where the next frame begins
};

}  // namespace tessaline::platform
