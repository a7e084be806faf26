// The window indexes every class in the background while it goes on answering: a member
// form typed meanwhile narrows the tree to what has been indexed, an indexer that a library
// crashes is started again after it, and closing the window leaves no indexer behind.
#include <atomic>
#include <string>
#include <thread>

#include "catalogue/class_tree.h"
#include "catalogue/registry_scan.h"
#include "platform/win32/shell/indexing.h"
#include "tests/win32/build_paths.h"
#include "tests/win32/window_fixture.h"
#include "ui/indexing.h"

namespace tessaline::window_test {
namespace {

// Crashes on "crash:" files and hangs on "hang:" ones, as the tests' faulty helper does.
Text faulty_indexer() {
    return L"\"" + test::build_path(TESSALINE_TEST_BIN) + L"\\faulty_helper.exe\" " +
           platform::win32::index_helper_switch;
}

// A class of the file, of a registered library that is not there: a file that sorts after
// every path of the registry (the indexer meets classes file by file).
void add_class(ui::MainWindow& model, const Text& progid, const Text& file, const Text& typelib) {
    catalogue::ClassRecord record;
    record.clsid = L"{0F0F0F0F-0000-0000-0000-" + std::to_wstring(100000000000 + model.table.records.size()) + L"}";
    record.progid = progid;
    record.server = L"Faulty";
    record.file = file;
    record.typelib = typelib;
    catalogue::add_record(model.table, record);
}

using WindowIndexingTest = WindowTest;

TEST_F(WindowIndexingTest, AMemberFormNarrowsTheTreeWhileTheWindowAnswersAndIndexingGoesOn) {
    add_class(w.model, L"Faulty.Crash", L"crash:", catalogue::filler());
    add_class(w.model, L"Faulty.Hang", L"hang:", L"{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}1.0");
    shell::WindowIndexing indexing(faulty_indexer());
    shell::start_indexing(*w.window, indexing);
    ASSERT_TRUE(indexing.indexer);

    HWND main = w.window->window, box = w.of(w.model.text_find), tree = w.window->tree.window;
    HWND progress = w.of(w.model.label_indexing);
    // Past the crash, only the class that hangs is left.
    const auto total = ui::classes_to_index(w.model.table).size();
    const Text all_but_the_last =
        L"Indexing " + std::to_wstring(total - 1) + L" of " + std::to_wstring(total) + L" classes";
    std::atomic<int> unanswered{0}, answered_while_indexing{0};
    std::atomic<bool> found{false};
    // Another thread is the user: it types the form, then asks the window something every
    // 20 ms until the tree shows what the form found and the indexer is past the crash, and
    // closes the window.
    std::thread user([&] {
        Sleep(500);
        const wchar_t form[] = L".opentextfile";
        SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(form));
        for (int i = 0; i < 3000 && !found; ++i) {
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result))
                ++unanswered;
            else if (IsWindowVisible(progress))
                ++answered_while_indexing;
            found = SendMessageW(tree, TVM_GETCOUNT, 0, 0) > 0 && text_of(progress) == all_but_the_last;
            Sleep(20);
        }
        // Still indexing: the last class hangs the indexer until the window gives up on it.
        PostMessageW(main, WM_CLOSE, 0, 0);
    });
    shell::run_message_loop(*w.window);
    user.join();

    EXPECT_EQ(unanswered, 0);
    EXPECT_GT(answered_while_indexing, 0);
    ASSERT_TRUE(found);
    std::vector<Text> shown;
    for (platform::NodeId node = 0; node < w.model.TreeView.nodes.size(); ++node)
        if (const auto* record = catalogue::resolve_node(w.model.table, w.model.TreeView, node))
            shown.push_back(record->progid);
    EXPECT_EQ(shown, std::vector<Text>{L"Scripting.FileSystemObject"});
    EXPECT_NE(w.model.text_find.tooltip.find(L"1 library could not be read"), Text::npos)
        << to_utf8(w.model.text_find.tooltip);

    // Closed while the indexer hangs: ending the indexing ends its process.
    ASSERT_TRUE(indexing.indexer);
    HANDLE process = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), indexing.indexer->process(), GetCurrentProcess(),
                                &process, SYNCHRONIZE, FALSE, 0));
    const platform::win32::UniqueHandle indexer_process(process);
    indexing.indexer.reset();
    EXPECT_EQ(WaitForSingleObject(process, 5000), WAIT_OBJECT_0);
}

}  // namespace
}  // namespace tessaline::window_test
