// The window's side of indexing: the classes go to the indexer library by library, each
// listing fills the index and moves the progress on, and a class that kills the indexer
// leaves its whole library out, counted in the find box's tooltip.
#include <gtest/gtest.h>

#include "catalogue/class_table.h"
#include "platform/failure.h"
#include "tests/ui_fixture.h"
#include "ui/indexing.h"
#include "ui/find.h"
#include "ui/member_find.h"
#include "ui/member_index.h"
#include "ui/start_up.h"

namespace tessaline {
namespace {

TEST(Indexing, ListingsFillTheIndexAndALostIndexerLeavesItsLibraryOut) {
    test::WindowFixture f;
    f.add_world();
    ui::Form_Load(f.window);
    auto& w = f.window;
    ui::Indexing indexing;

    const auto sent = ui::start_indexing(w, indexing);
    ASSERT_EQ(sent.size(), 3u);  // the heads: Beta.One.1 is no node of its own
    EXPECT_EQ(ui::record_of(sent[0]).progid, L"Aardvark");
    EXPECT_TRUE(w.label_indexing.visible && w.progress_indexing.visible);
    EXPECT_EQ(w.label_indexing.caption, L"Indexing 0 of 3 classes");

    // The indexer's side, here over the same world.
    test::WindowFixture indexer;
    indexer.add_world();
    ui::prepare_member_lists(indexer.window);
    auto listing = ui::list_class(indexer.window, ui::record_of(sent[0]));
    EXPECT_FALSE(listing.rows.empty());
    EXPECT_EQ(listing.unreadable_library, L"");

    listing.ordinal = 1;
    EXPECT_THROW(ui::class_listed(w, indexing, listing), platform::ComponentFailure);
    listing.ordinal = 0;
    ui::class_listed(w, indexing, listing);
    EXPECT_EQ(w.label_indexing.caption, L"Indexing 1 of 3 classes");
    EXPECT_EQ(w.progress_indexing.value, 1u);
    const auto* aardvark = catalogue::find_record(w.table, catalogue::record_key(ui::record_of(sent[0])));
    ASSERT_TRUE(aardvark);
    const auto* indexed = ui::indexed_class(w.member_index, catalogue::record_key(*aardvark));
    ASSERT_TRUE(indexed);
    EXPECT_EQ(indexed->rows.size(), listing.rows.size());

    // The indexer dies at Beta.One: Beta.Two, of the same server file, goes with it.
    EXPECT_TRUE(ui::indexer_lost(w, indexing).empty());
    EXPECT_EQ(w.label_indexing.caption, L"Indexing 3 of 3 classes");
    EXPECT_EQ(w.member_index.classes.size(), 3u);
    for (const auto& record : sent)
        if (ui::record_of(record).progid != L"Aardvark")
            EXPECT_TRUE(ui::indexed_class(w.member_index, catalogue::record_key(ui::record_of(record)))->rows.empty());
    EXPECT_EQ(w.member_index.unreadable_libraries, 1u);
    EXPECT_NE(w.text_find.tooltip.find(L"1 library could not be read"), Text::npos);

    ui::indexing_over(w, indexing);
    EXPECT_FALSE(w.label_indexing.visible || w.progress_indexing.visible);
    EXPECT_NE(w.text_find.tooltip.find(L"1 library could not be read"), Text::npos);
}

// The indexing's refresh narrows the tree to what has come and inspects nothing the user did
// not choose: a form typed before any match leaves the details empty until a click.
TEST(Indexing, TheTreeFollowsTheIndexWithoutInspecting) {
    test::WindowFixture f;
    f.add_world();
    ui::Form_Load(f.window);
    auto& w = f.window;
    w.text_find.caption = L".refresh";
    ui::text_find_Change(w);
    ASSERT_TRUE(w.TreeView.roots.empty());
    ui::index_classes(w);
    const auto opened = test::calls_of(f.reader, L"library_from_file").size();

    ui::refresh_find(w, false);
    ASSERT_EQ(w.TreeView.roots.size(), 1u);
    EXPECT_EQ(w.TreeView.nodes[w.TreeView.roots[0]].text, L"Aardvark");
    EXPECT_FALSE(w.TreeView.selected);
    EXPECT_EQ(w.label_progid.caption, L"");
    EXPECT_EQ(test::calls_of(f.reader, L"library_from_file").size(), opened);
}

}  // namespace
}  // namespace tessaline
