// One keystroke in a member form of the find box over 1,000,000 indexed rows: the window's
// handler (reading the box, matching every class's rows, the narrowed tree and the selection
// of its first class) next to the same handler with plain text over the same classes.
// 20,000 classes of 50 rows each: 5 constants, 15 properties, 25 methods and 5 events, named
// and typed so that some forms find a few classes and others nearly all of them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/native/memory_workload.h"
#include "bench/native/no_services.h"
#include "catalogue/class_table.h"
#include "platform/memory/portable_variant.h"
#include "ui/find.h"
#include "ui/main_window.h"
#include "ui/member_index.h"
#include "ui/start_up.h"

namespace tessaline {
namespace {

constexpr int classes = 20000;
constexpr int rows_per_class = 50;

using ui::IndexedList;
using ui::IndexedRow;

std::wstring number(int n) { return std::to_wstring(n); }

// The rows of the class with that number, as the member lists write them.
std::vector<IndexedRow> generated_rows(int klass) {
    std::vector<IndexedRow> rows;
    for (int i = 0; i < 5; ++i) {
        const int value = klass * 5 + i;
        rows.push_back({IndexedList::constant, {L"adConstant" + number(value), number(value), L""}});
    }
    for (int i = 0; i < 15; ++i)
        rows.push_back({IndexedList::property,
                        {L"Property" + number(i), i % 3 ? L"Long" : L"Type" + number((klass + i) % 5000), L"Get, Let", L""}});
    for (int i = 0; i < 25; ++i)
        rows.push_back({IndexedList::method,
                        {L"Method" + number(klass) + L"_" + number(i),
                         L"Function Method" + number(klass) + L"_" + number(i) + L" (Index As Long, [Name As String = \"x\"]) As Lib" +
                             number(klass % 50) + L".Type" + number((klass * 7 + i) % 5000),
                         L"Help text of the method"}});
    for (int i = 0; i < 5; ++i)
        rows.push_back({IndexedList::event, {L"Event" + number(i), L"Sub Event" + number(i) + L" (Reason As Long)", L""}});
    return rows;
}

struct IndexedWindow {
    bench::NoLibraries reader;
    platform::PortableVariants variants;
    bench::NoClipboard clipboard;
    ui::MainWindow window;

    explicit IndexedWindow(platform::MemoryRegistry& registry) : window({registry, reader, variants, clipboard}) {
        ui::Form_Load(window);
        int klass = 0;
        for (const auto& record : window.table.records)
            if (!record.server.empty())
                ui::set_class_rows(window.member_index, catalogue::record_key(record), generated_rows(klass++));
    }
};

// Made once for the run: the workload makes five root keys a class.
ui::MainWindow& indexed_window() {
    static IndexedWindow loaded(bench::memory_workload(5 * classes));
    return loaded.window;
}

void BM_MemberKeystroke(benchmark::State& state, const wchar_t* text) {
    auto& window = indexed_window();
    std::size_t rows = 0;
    for (const auto& indexed : window.member_index.classes) rows += indexed.rows.size();
    for (auto _ : state) {
        window.text_find.caption = text;
        ui::text_find_Change(window);
        benchmark::DoNotOptimize(window.TreeView.nodes.size());
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["nodes"] = static_cast<double>(window.TreeView.nodes.size());
    window.text_find.caption.clear();
    ui::text_find_Change(window);
}

// The baseline: plain text over the same classes.
BENCHMARK_CAPTURE(BM_MemberKeystroke, plain_a_tenth, L"class1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemberKeystroke, plain_every_class, L"c")->Unit(benchmark::kMillisecond);
// A name in one class, a name in every class, a name in none.
BENCHMARK_CAPTURE(BM_MemberKeystroke, name_one_class, L".method19999_")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemberKeystroke, name_every_class, L".e")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemberKeystroke, name_no_class, L".zzz")->Unit(benchmark::kMillisecond);
// A type of a few classes, with and without its prefix; a type of every class.
BENCHMARK_CAPTURE(BM_MemberKeystroke, type_few_classes, L"As Type4321")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemberKeystroke, type_prefixed, L"As Lib7.Type4321")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemberKeystroke, type_every_class, L"As Long")->Unit(benchmark::kMillisecond);
// A value of one class, and a value in hexadecimal.
BENCHMARK_CAPTURE(BM_MemberKeystroke, value_one_class, L"= 54321")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemberKeystroke, value_hexadecimal, L"= &H8000&")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaline
