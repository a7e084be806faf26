#pragma once
// The class table: one record per ProgID found by the scan, keyed by record_key.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/text.h"

namespace tessaline::catalogue {

// The seven fields in the column order of the table.
struct ClassRecord {
    Text clsid;
    Text progid;
    Text server;       // group heads only: the ProgID before its first "."
    Text type;         // group heads only: the ProgID after its first "."
    Text description;
    Text file;
    Text typelib;
};

// The CLSID text immediately followed by the ProgID text.
Text record_key(const ClassRecord& record);

struct ClassTable {
    std::vector<ClassRecord> records;                 // in table order
    std::unordered_map<Text, std::size_t> by_key;     // record_key -> index
    bool sorted_by_progid = true;                     // kept by add_record and sort_by_progid
    std::uint64_t generation = 0;                     // changes with every record added or moved
};

// Appends the record; a record whose key is already in the table is not added (false).
bool add_record(ClassTable& table, ClassRecord record);
// The record with that key, or null.
const ClassRecord* find_record(const ClassTable& table, const Text& key);
// Ascending by ProgID in the program's text order; ties keep their order.
void sort_by_progid(ClassTable& table);
// Sorts by ProgID and fills Server and Type of the group heads.
void mark_groups(ClassTable& table);

}  // namespace tessaline::catalogue
