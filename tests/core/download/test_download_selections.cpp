/*
 * Drives DownloadSelections over a DownloadFixture and reads the results from the fixture's
 * DownloadRecord, as the dialog's controls would show them. Every test calls SetupWindow first: it
 * lists the entries marked 1, clears what an earlier run left, reads the rates and fills in the
 * estimate. MoveToRejected and MoveToDownload then move the selected lines and recompute, and
 * MslFormatClicked switches the shown file name and the logoff option.
 */
#include <gtest/gtest.h>

#include "DownloadFixture.h"
#include "download/DownloadSelections.h"

namespace shelvo::test {
namespace {

struct SelectionsTest : ::testing::Test {
    DownloadFixture f;
};

TEST_F(SelectionsTest, OpensWithTheMarkedEntriesSortedTimedAndEstimated) {
    f.add("C.ZIP", "1000");
    f.add("a.zip", "48000");
    f.add("skip.zip", "5000", 0);
    f.add("done.zip", "5000", 2);
    f.add("B.ZIP", "96000");
    f.record.MslFormat = 1;  // left from an earlier run
    f.record.Logoff = 1;
    DownloadSelections s(f.env(), f.record);
    s.SetupWindow();
    // The last column is the catalog index: C.ZIP 0, a.zip 1, B.ZIP 4. skip.zip (mark 0) and
    // done.zip (mark 2) stay out, and 145000 bytes give 3 minutes and 0.80.
    EXPECT_EQ(f.record.DownloadLines.lines,
              (std::vector<std::string>{"a.zip\t00:50\t48000\t1", "b.zip\t01:40\t96000\t4",
                                        "c.zip\t00:01\t1000\t0"}));
    EXPECT_TRUE(f.record.DownloadLines.selected.empty());
    EXPECT_TRUE(f.record.RejectedLines.lines.empty());
    EXPECT_EQ(f.record.MinutesText, "3");
    EXPECT_EQ(f.record.CostText, "0.80");
    EXPECT_EQ(f.record.CharPerSecText, "960");
    EXPECT_EQ(f.record.CostPerHourText, "16");
    EXPECT_EQ(f.record.MslFormat, 0);
    EXPECT_EQ(f.record.Logoff, 0);
    // Until MSL format is chosen, the name shown is the request file's.
    EXPECT_EQ(f.record.ScriptNameText, f.requestFile());
    EXPECT_EQ(s.RequestFileName, f.requestFile());
    EXPECT_EQ(s.ScriptFileName, f.scriptFile());
    EXPECT_TRUE(s.MslFormatEnabled());
    EXPECT_FALSE(s.LogoffEnabled());
    EXPECT_GE(f.host.pumps, 5) << "a pump per entry slot";
}

TEST_F(SelectionsTest, NothingMarkedGivesEmptyListsAndNoCost) {
    f.add("a.zip", "48000", 0);
    DownloadSelections s(f.env(), f.record);
    s.SetupWindow();
    EXPECT_TRUE(f.record.DownloadLines.lines.empty());
    EXPECT_EQ(f.record.MinutesText, "0");
    EXPECT_EQ(f.record.CostText, "0.00");
}

TEST_F(SelectionsTest, MovesBothWaysRecomputeTheEstimate) {
    f.add("a.zip", "48000");
    f.add("b.zip", "96000");
    f.add("c.zip", "1000");
    DownloadSelections s(f.env(), f.record);
    s.SetupWindow();
    // Selection holds positions in the sorted list, so 1 is b.zip.
    f.record.DownloadLines.selected = {1};
    s.MoveToRejected();
    EXPECT_EQ(f.record.RejectedLines.lines, std::vector<std::string>{"b.zip\t01:40\t96000\t1"});
    EXPECT_EQ(f.record.DownloadLines.lines.size(), 2u);
    EXPECT_EQ(f.record.MinutesText, "1");  // 49000 bytes, 51 seconds
    EXPECT_EQ(f.record.CostText, "0.27");

    // After the first move the list holds a.zip and c.zip, so positions 0 and 1 take both.
    f.record.DownloadLines.selected = {0, 1};
    s.MoveToRejected();
    EXPECT_TRUE(f.record.DownloadLines.lines.empty());
    EXPECT_EQ(f.record.RejectedLines.lines.size(), 3u);
    EXPECT_EQ(f.record.RejectedLines.lines[0], "a.zip\t00:50\t48000\t0") << "kept sorted";
    EXPECT_EQ(f.record.MinutesText, "0");
    EXPECT_EQ(f.record.CostText, "0.00");

    f.record.RejectedLines.selected = {0, 1, 2};
    s.MoveToDownload();
    EXPECT_EQ(f.record.DownloadLines.lines.size(), 3u);
    EXPECT_EQ(f.record.MinutesText, "3");
    EXPECT_EQ(f.record.CostText, "0.80");
}

TEST_F(SelectionsTest, MslFormatShowsTheScriptAndFindsTheDownloadDirectory) {
    f.add("a.zip", "48000");
    std::string params;
    // Only the fifteenth line holds the directory; the file is found under this mixed-case name.
    for (int n = 1; n <= 15; ++n) params += n == 15 ? "C:\\TAPCIS\\DL\\\r\n" : "x\r\n";
    f.tapcis.write("Params.Cis", params);
    DownloadSelections s(f.env(), f.record);
    s.SetupWindow();
    f.record.MslFormat = 1;
    s.MslFormatClicked();
    EXPECT_EQ(f.record.ScriptNameText, f.scriptFile());
    EXPECT_EQ(s.DownloadPath, "C:\\TAPCIS\\DL\\");
    // Logoff is enabled only while MSL format is on, and turning the format off also clears a
    // Logoff that was set.
    EXPECT_TRUE(s.LogoffEnabled());
    f.record.Logoff = 1;
    f.record.MslFormat = 0;
    s.MslFormatClicked();
    EXPECT_EQ(f.record.ScriptNameText, f.requestFile());
    EXPECT_EQ(f.record.Logoff, 0);
    EXPECT_FALSE(s.LogoffEnabled());
}

// With WinCIS settings neither the MSL format nor logoff can be chosen.
TEST_F(SelectionsTest, WincisCatalogsHaveNoMslFormat) {
    f.settings.TapCIS = 0;
    f.settings.WinCIS = 1;
    DownloadSelections s(f.env(), f.record);
    s.SetupWindow();
    EXPECT_FALSE(s.MslFormatEnabled());
    EXPECT_FALSE(s.LogoffEnabled());
}

TEST_F(SelectionsTest, AZeroRateInTheSettingsEstimatesAt200) {
    f.store.write("shelvo.ini", "[Download]\r\nCharPerSec=0\r\nCostPerHour=abc\r\n");
    f.add("a.zip", "12000");
    DownloadSelections s(f.env(), f.record);
    s.SetupWindow();
    EXPECT_EQ(f.record.CharPerSecText, "200");
    EXPECT_EQ(f.record.CostPerHourText, "0");
    // 12000 bytes at the default 200 take 60 s: 01:00 and 1 minute, and the unreadable cost, now
    // 0, gives 0.00.
    EXPECT_EQ(f.record.DownloadLines.lines[0], "a.zip\t01:00\t12000\t0");
    EXPECT_EQ(f.record.MinutesText, "1");
    EXPECT_EQ(f.record.CostText, "0.00");
}

}  // namespace
}  // namespace shelvo::test
