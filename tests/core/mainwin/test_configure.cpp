/*
 * Drives the Configure command through the main-window harness with a scripted dialog. Each
 * callback pushed onto dialogs.configs edits the shown settings record, may press OK or Help
 * through the actions, and returns the dialog result. The tests then read the settings file back
 * to see what OK wrote and what Cancel or a refused OK left alone, and check the message boxes and
 * help topics the fake host recorded.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "MainWindowHarness.h"
#include "shell/settings/ProfileFile.h"

namespace shelvo::test {
namespace {

// A settings file with both directories existing, in the scratch directory.
struct ConfigHarness {
    // Both directories are declared before h because members are built in declaration order, and
    // h's constructor builds the settings text from their paths.
    TempDir store;
    TempDir tapcis;
    Harness h;
    ConfigHarness()
        : h("[Startup]\r\nCatPath=" + store.path() + "\r\nSectionPath=" + tapcis.path() +
            "\r\n[Download]\r\nCharPerSec=1200 baud\r\nCostPerHour=12.50\r\n") {}
    std::string ini(const std::string& section, const std::string& key) {
        return ProfileFile(h.ini.path).readString(section, key, "<none>", 100);
    }
    std::string iniText() { return readFile(h.ini.path); }
};

TEST(ConfigureTest, OpensWithTheStoredSettingsAndNormalisedRates) {
    ConfigHarness c;
    // The in-memory record is changed first so the test can tell whether the dialog shows it or
    // the file's value.
    c.h.main.settings().Record.CatalogDir = "changed meanwhile";
    c.h.main.dispatch(kCmdConfigure);
    ASSERT_EQ(c.h.dialogs.configRecords.size(), 1u);
    const TSettings& shown = c.h.dialogs.configRecords[0];
    EXPECT_EQ(shown.CatalogDir, c.store.path()) << "the settings file is read again";
    EXPECT_EQ(shown.SectionDir, c.tapcis.path());
    // Keys absent from the settings file fall back to TapCIS on, WinCIS off and backups kept.
    EXPECT_EQ(shown.TapCIS, 1);
    EXPECT_EQ(shown.WinCIS, 0);
    EXPECT_EQ(shown.RetainBackups, 1);
    // Rates are normalised when shown: "1200 baud" keeps only its number and "12.50" loses its
    // trailing zero.
    EXPECT_EQ(shown.CharPerSec, "1200");
    EXPECT_EQ(shown.CostPerHour, "12.5");
}

TEST(ConfigureTest, CancelWritesNothing) {
    ConfigHarness c;
    const std::string before = c.iniText();
    c.h.dialogs.configs.push_back([](TSettings& r, OptDialogActions&) {
        r.TapCIS = 0;
        r.WinCIS = 1;
        return DialogResult::Cancel;
    });
    c.h.main.dispatch(kCmdConfigure);
    // Edits made inside a cancelled dialog reach neither the file nor the in-memory settings.
    EXPECT_EQ(c.iniText(), before);
    EXPECT_EQ(c.h.main.settings().Record.TapCIS, 1);
}

TEST(ConfigureTest, OkWritesStartupOptionsAndRatesAndMakesTheCatalogDirectoryCurrent) {
    ConfigHarness c;
    TempDir other;
    c.h.dialogs.configs.push_back([&](TSettings& r, OptDialogActions& actions) {
        r.TapCIS = 0;
        r.WinCIS = 1;
        r.CatalogDir = other.path();
        r.RetainBackups = 0;
        r.CharPerSec = "abc";  // rates are stored as typed
        r.CostPerHour = "9.95";
        // Ok returns 0 when every field is accepted; the tests below show it returns the control
        // of the first bad directory instead.
        EXPECT_EQ(actions.Ok(), 0);
        return DialogResult::Ok;
    });
    c.h.main.dispatch(kCmdConfigure);
    EXPECT_EQ(c.ini("Options", "TapCISCat"), "0");
    EXPECT_EQ(c.ini("Options", "RetainBakFiles"), "0");
    EXPECT_EQ(c.ini("Startup", "CatPath"), other.path());
    EXPECT_EQ(c.ini("Startup", "Version"), "1.3B");
    EXPECT_EQ(c.ini("Download", "CharPerSec"), "abc");
    EXPECT_EQ(c.ini("Download", "CostPerHour"), "9.95");
    // Accepting also makes the chosen catalog directory the process's current directory.
    EXPECT_EQ(std::filesystem::current_path().string(), other.path());
    EXPECT_EQ(c.h.main.downloadRecord().CharPerSecText, "abc");
    EXPECT_TRUE(c.h.host.boxes.empty());

    c.h.main.dispatch(kCmdOpen);
    ASSERT_EQ(c.h.dialogs.openRecords.size(), 1u);
    EXPECT_EQ(c.h.dialogs.openRecords[0].fileName, "*.lbr") << "the next Open proposes WinCIS";
}

TEST(ConfigureTest, MissingDirectoriesAreReportedOneAtATimeCatalogFirst) {
    ConfigHarness c;
    const std::string before = c.iniText();
    const std::string nowhere = c.store.file("nowhere");
    const std::string nosection = c.store.file("nosection");
    std::vector<int> selected;
    c.h.dialogs.configs.push_back([&](TSettings& r, OptDialogActions& actions) {
        r.CatalogDir = nowhere;
        r.SectionDir = nosection;
        // With both directories missing, only the catalog one is reported and its control
        // returned; the section directory is checked on a later press, once the catalog one
        // exists.
        selected.push_back(actions.Ok());
        EXPECT_EQ(c.iniText(), before) << "nothing is written while OK is refused";
        r.CatalogDir = c.store.path();
        selected.push_back(actions.Ok());
        r.SectionDir = c.tapcis.path();
        r.CostPerHour = "20";
        selected.push_back(actions.Ok());
        return DialogResult::Ok;
    });
    c.h.main.dispatch(kCmdConfigure);
    EXPECT_EQ(selected, (std::vector<int>{kCtlCatalogDir, kCtlSectionDir, 0}));
    ASSERT_EQ(c.h.host.boxes.size(), 2u);
    EXPECT_EQ(c.h.host.boxes[0].text, "Path not found\r'" + nowhere + "'\r\rCanceling operation.");
    // The caption carries the same #3 code that the Open dialog shows for a missing directory.
    EXPECT_EQ(c.h.host.boxes[0].caption, "-- Shelvo --    #3");
    EXPECT_EQ(c.h.host.boxes[1].text,
              "Path not found\r'" + nosection + "'\r\rCanceling operation.");
    EXPECT_EQ(c.ini("Download", "CostPerHour"), "20");
}

TEST(ConfigureTest, ARefusedOkThenCancelLeavesTheSettingsAsTheyWere) {
    ConfigHarness c;
    c.h.dialogs.configs.push_back([&](TSettings& r, OptDialogActions& actions) {
        r.CatalogDir = "/nonexistent/dir";
        r.TapCIS = 0;
        r.WinCIS = 1;
        // A refused OK keeps nothing: after the Cancel that follows, the directory and type edited
        // before it are as they were.
        EXPECT_EQ(actions.Ok(), kCtlCatalogDir);
        return DialogResult::Cancel;
    });
    c.h.main.dispatch(kCmdConfigure);
    EXPECT_EQ(c.h.main.settings().Record.CatalogDir, c.store.path());
    EXPECT_EQ(c.h.main.settings().Record.TapCIS, 1);
}

TEST(ConfigureTest, HelpShowsTopic276AndLeavesTheDialogOpen) {
    ConfigHarness c;
    c.h.dialogs.configs.push_back([&](TSettings&, OptDialogActions& actions) {
        // Help shows topic 276 at once and returns to the callback, so the dialog is still open
        // afterwards.
        actions.Help();
        EXPECT_EQ(c.h.host.helpTopics, std::vector<int>{276});
        return DialogResult::Cancel;
    });
    c.h.main.dispatch(kCmdConfigure);
    EXPECT_EQ(c.h.dialogs.configRecords.size(), 1u);

    // dispatchHelp runs the command in help mode, which shows the same topic instead of opening
    // the dialog.
    c.h.main.dispatchHelp(kCmdConfigure);
    EXPECT_EQ(c.h.host.helpTopics, (std::vector<int>{276, 276}));
    EXPECT_EQ(c.h.dialogs.configRecords.size(), 1u) << "in help mode the dialog does not open";
}

TEST(ConfigureTest, ADialogThatCannotBeCreatedIsAMemoryShortage) {
    ConfigHarness c;
    c.h.dialogs.configs.push_back(
        [](TSettings&, OptDialogActions&) { return DialogResult::CannotCreate; });
    // CannotCreate reports a dialog that could not be made; the main window answers it with a
    // single box captioned with code 679.
    c.h.main.dispatch(kCmdConfigure);
    ASSERT_EQ(c.h.host.boxes.size(), 1u);
    EXPECT_EQ(c.h.host.boxes[0].caption, "-- Shelvo --    #679");
}

}  // namespace
}  // namespace shelvo::test
