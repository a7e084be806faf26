/*
 * Turns the classes to index and the listing of one class into byte strings and back. Each writing
 * function has a reading twin that must take the same fields in the same order and widths, since
 * nothing in a message names them. A list goes as a 32-bit count followed by its elements, and the
 * reader sizes its vector from that count before filling it.
 */
#include "platform/index_protocol.h"

#include "platform/wire.h"

namespace tessaline::platform {

namespace {

// A text travels as at least its 32-bit length.
constexpr std::size_t smallest_text = sizeof(std::uint32_t);

void put_texts(Writer& out, const std::vector<Text>& texts) {
    out.value(static_cast<std::uint32_t>(texts.size()));
    for (const auto& t : texts) out.text(t);
}

std::vector<Text> get_texts(Reader& in) {
    std::vector<Text> texts(in.count(smallest_text));
    for (auto& t : texts) t = in.text();
    return texts;
}

}  // namespace

std::string classes_message(const std::vector<IndexedRecord>& classes) {
    Writer out;
    out.value(static_cast<std::uint32_t>(classes.size()));
    for (const auto& record : classes) put_texts(out, record);
    return out.take();
}

std::vector<IndexedRecord> read_classes_message(const std::string& message) {
    Reader in(message);
    // The smallest record has no texts and is just its own 32-bit count.
    std::vector<IndexedRecord> classes(in.count(sizeof(std::uint32_t)));
    for (auto& record : classes) record = get_texts(in);
    in.end();
    return classes;
}

std::string listing_message(const ClassListing& listing) {
    Writer out;
    out.value(listing.ordinal);
    out.text(listing.unreadable_library);
    out.value(static_cast<std::uint32_t>(listing.rows.size()));
    for (const auto& row : listing.rows) {
        out.value(row.list);
        put_texts(out, row.columns);
    }
    return out.take();
}

ClassListing read_listing_message(const std::string& message) {
    Reader in(message);
    ClassListing listing;
    listing.ordinal = in.value<std::uint32_t>();
    listing.unreadable_library = in.text();
    // The smallest row is one byte of list number and four of column count, 5 in all; this sum has
    // to follow the layout listing_message writes.
    listing.rows.resize(in.count(sizeof(std::uint8_t) + sizeof(std::uint32_t)));
    for (auto& row : listing.rows) {
        row.list = in.value<std::uint8_t>();
        row.columns = get_texts(in);
    }
    in.end();
    return listing;
}

}  // namespace tessaline::platform
