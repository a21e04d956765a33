#include <gtest/gtest.h>

#include "MainWindowHarness.h"
#include "ReadRun.h"

// A hit of the archive search shown in the main window: its catalog opened as File, Open
// opens one, read as the type its name says, with the entry current.
namespace shelvo::test {
namespace {

TEST(ShowArchiveEntry, OpensTheCatalogAndMakesTheEntryFoundCurrent) {
    Harness h;
    const std::string path = h.catalog("two.cat", {2, 3});
    ASSERT_TRUE(h.main.ShowArchiveEntry(path, 1));
    EXPECT_EQ(h.main.CurrentFile, path);
    EXPECT_EQ(h.currentNumber(), 2);
    EXPECT_FALSE(h.main.ShowArchiveEntry(path, 5));  // no sixth entry
    EXPECT_EQ(h.currentNumber(), 2);
}

TEST(ShowArchiveEntry, TheCatalogLoadedAlreadyOnlyMovesWithoutAClosingQuestion) {
    Harness h;
    const std::string path = h.catalog("two.cat", {2, 3});
    h.open(path);
    h.main.dispatch(kCmdMarkDownload);
    ASSERT_EQ(h.state().DownloadCount, 1);
    // Named another way, it is still the catalog loaded.
    ASSERT_TRUE(h.main.ShowArchiveEntry(h.dir.path() + "/./two.cat", 0));
    EXPECT_EQ(h.currentNumber(), 1);
    EXPECT_EQ(h.state().DownloadCount, 1);
    EXPECT_TRUE(h.host.boxes.empty());
}

TEST(ShowArchiveEntry, TheCloseCheckAsksFirstAndCancelKeepsTheCatalogLoaded) {
    Harness h;
    const std::string first = h.catalog("first.cat", {2});
    h.open(first);
    h.main.dispatch(kCmdMarkDownload);
    const std::string second = h.catalog("second.cat", {3}, 10);
    h.host.answerNext(kIdCancel);
    EXPECT_FALSE(h.main.ShowArchiveEntry(second, 2));
    EXPECT_EQ(h.host.boxes.size(), 1u);
    EXPECT_EQ(h.main.CurrentFile, first);
    EXPECT_EQ(h.state().DownloadCount, 1);

    h.host.answerNext(kIdNo);
    ASSERT_TRUE(h.main.ShowArchiveEntry(second, 2));
    EXPECT_EQ(h.main.CurrentFile, second);
    EXPECT_EQ(h.currentNumber(), 12);
}

TEST(ShowArchiveEntry, ACatalogIsReadAsTheTypeItsNameSaysUntilTheNextOpen) {
    // The configured type is TapCIS.
    Harness h("[Options]\r\nTapCISCat=1\r\n");
    ASSERT_TRUE(h.main.tapcis());
    const std::string lbr = h.dir.copy(dataFile("wincis.lbr"));
    ASSERT_TRUE(h.main.ShowArchiveEntry(lbr, 0));
    EXPECT_FALSE(h.main.tapcis());
    // As WinCIS, its "<" lines are session headers; as TapCIS, text.
    EXPECT_GT(h.model().sessions.count(), 0);

    h.open(h.catalog("plain.capture", {2}));
    EXPECT_TRUE(h.main.tapcis());
}

}  // namespace
}  // namespace shelvo::test
