#pragma once
// The indexer in another process: the window's side sends it the classes to index, once,
// and the indexer sends back what inspecting each of them listed, one message a class as
// soon as it has it, in the order it was sent them. Nothing goes the other way after the
// classes: the indexer is ended when the window no longer wants it. Each message travels
// as a frame (frames.h), as the type-library helper's do; unlike the helper's, the
// indexer's frames follow one another without being asked for.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/frames.h"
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

}  // namespace tessaline::platform
