#include "catalogue/class_table.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace tessaline::catalogue {
namespace {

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
    // The registry enumerates its keys in nearly ProgID order: the sort can mostly be spared.
    if (!table.records.empty() && text_less(record.progid, table.records.back().progid))
        table.sorted_by_progid = false;
    table.records.push_back(std::move(record));
    ++table.generation;
    return true;
}

const ClassRecord* find_record(const ClassTable& table, const Text& key) {
    const auto found = table.by_key.find(key);
    return found == table.by_key.end() ? nullptr : &table.records[found->second];
}

void sort_by_progid(ClassTable& table) {
    if (table.sorted_by_progid) return;
    table.sorted_by_progid = true;
    ++table.generation;
    auto& records = table.records;
    const std::size_t n = records.size();
    // text_less, with each ProgID folded once rather than at every comparison: folded
    // texts compared ordinally, then the exact texts.
    std::vector<Text> folded(n);
    for (std::size_t i = 0; i < n; ++i) folded[i] = fold_upper(records[i].progid);
    const auto less = [&](std::size_t a, std::size_t b) {
        const int order = folded[a].compare(folded[b]);
        return order != 0 ? order < 0 : records[a].progid < records[b].progid;
    };
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), less);

    std::vector<ClassRecord> sorted;
    sorted.reserve(n);
    std::vector<std::size_t> position(n);
    for (std::size_t i = 0; i < n; ++i) {
        sorted.push_back(std::move(records[order[i]]));
        position[order[i]] = i;
    }
    records = std::move(sorted);
    for (auto& entry : table.by_key) entry.second = position[entry.second];
}

void mark_groups(ClassTable& table) {
    sort_by_progid(table);
    // Before the first head: no CLSID and the ProgID "*".
    static const Text no_clsid, no_progid = L"*";
    const Text* head_clsid = &no_clsid;
    const Text* head_progid = &no_progid;
    for (auto& record : table.records) {
        const bool secondary =
            record.clsid == *head_clsid && extends_ignoring_case(record.progid, *head_progid);
        if (secondary) {
            record.server.clear();
            record.type.clear();
            continue;
        }
        head_clsid = &record.clsid;
        head_progid = &record.progid;
        const auto dot = record.progid.find(L'.');
        if (dot == Text::npos) {
            record.server = record.progid;
            record.type.clear();
        } else {
            record.server.assign(record.progid, 0, dot);
            record.type.assign(record.progid, dot + 1);
        }
    }
}

}  // namespace tessaline::catalogue
