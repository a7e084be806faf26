#include "catalogue/class_table.h"

#include <algorithm>

namespace tessaline::catalogue {
namespace {

void reindex(ClassTable& table) {
    table.by_key.clear();
    for (std::size_t i = 0; i < table.records.size(); ++i)
        table.by_key.emplace(record_key(table.records[i]), i);
}

// True when the first head.size() characters of progid equal head ignoring case; a progid
// shorter than head never does.
bool extends_ignoring_case(const Text& progid, const Text& head) {
    if (progid.size() < head.size()) return false;
    for (std::size_t i = 0; i < head.size(); ++i)
        if (fold_upper(progid[i]) != fold_upper(head[i])) return false;
    return true;
}

}  // namespace

Text record_key(const ClassRecord& record) { return record.clsid + record.progid; }

bool add_record(ClassTable& table, ClassRecord record) {
    const auto [slot, inserted] = table.by_key.try_emplace(record_key(record), table.records.size());
    if (!inserted) return false;
    table.records.push_back(std::move(record));
    return true;
}

const ClassRecord* find_record(const ClassTable& table, const Text& key) {
    const auto found = table.by_key.find(key);
    return found == table.by_key.end() ? nullptr : &table.records[found->second];
}

void sort_by_progid(ClassTable& table) {
    std::stable_sort(table.records.begin(), table.records.end(),
                     [](const ClassRecord& a, const ClassRecord& b) { return text_less(a.progid, b.progid); });
    reindex(table);
}

void mark_groups(ClassTable& table) {
    sort_by_progid(table);
    Text head_clsid;
    Text head_progid = L"*";
    for (auto& record : table.records) {
        const bool secondary =
            record.clsid == head_clsid && extends_ignoring_case(record.progid, head_progid);
        if (secondary) {
            record.server.clear();
            record.type.clear();
            continue;
        }
        head_clsid = record.clsid;
        head_progid = record.progid;
        const auto dot = record.progid.find(L'.');
        if (dot == Text::npos) {
            record.server = record.progid;
            record.type.clear();
        } else {
            record.server = record.progid.substr(0, dot);
            record.type = record.progid.substr(dot + 1);
        }
    }
}

}  // namespace tessaline::catalogue
