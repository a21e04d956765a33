#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "MainWindowHarness.h"
#include "shell/settings/ProfileFile.h"

namespace shelvo::test {
namespace {

constexpr const char* kSection = "Libraries Available:\r\n1 General Help\r\n";

// A catalog with its section file beside it, in a directory of its own: what a new user
// opens, copied from the navigator's tree or from the program's examples.
struct CopiedCatalog {
    TempDir store;
    std::string path;
    CopiedCatalog() : path(store.write("ibmnet.cat", tapcisCatalog({3}))) {
        store.write("IBMNET.SEC", kSection);
    }
};

std::string iniValue(const Harness& h, const char* section, const char* key) {
    return ProfileFile(h.ini.path).readString(section, key, "<none>", 200);
}

TEST(FirstStartTest, WithoutSettingsTheFirstCatalogNamesItsLibrariesAndTakesItsRequests) {
    Harness h;  // no settings file
    ASSERT_FALSE(std::filesystem::exists(h.ini.path));
    CopiedCatalog copy;
    h.open(copy.path);
    EXPECT_EQ(h.view.status(1, 1), "General Help") << "the section file beside the catalog";
    EXPECT_EQ(h.main.settings().Record.CatalogDir, copy.store.path());

    h.main.dispatch(kCmdMarkDownload);
    h.dialogs.writeDLs.push_back([&](DownloadRecord& r, WriteDLActions& actions) {
        EXPECT_EQ(r.ScriptNameText, copy.store.file("ibmnet.dow"));
        EXPECT_TRUE(actions.Ok());
        return DialogResult::Ok;
    });
    h.main.dispatch(kCmdWriteDL);
    EXPECT_TRUE(h.host.boxes.empty()) << "no Path not found";
    EXPECT_NE(readFile(copy.store.file("ibmnet.dow")).find("DOW /PROTO:B"), std::string::npos);

    // A second catalog elsewhere keeps the directory the first one proposed.
    CopiedCatalog other;
    h.open(other.path);
    EXPECT_EQ(h.main.settings().Record.CatalogDir, copy.store.path());

    // Configure reads the file again and still shows the proposal, since the file names none.
    h.main.dispatch(kCmdConfigure);
    ASSERT_EQ(h.dialogs.configRecords.size(), 1u);
    EXPECT_EQ(h.dialogs.configRecords[0].CatalogDir, copy.store.path());

    ASSERT_TRUE(h.main.CanClose());
    EXPECT_EQ(iniValue(h, "Startup", "CatPath"), copy.store.path())
        << "written with the settings at the end";
}

TEST(FirstStartTest, ConfiguredSetUpIsKeptExactly) {
    // A settings file without a catalog directory is a configured set-up: the defaults hold,
    // and nothing is proposed or added.
    TempDir sections;
    Harness h("[Options]\r\nRetainBakFiles=1\r\n[Startup]\r\nSectionPath=" + sections.path() +
              "\r\n");
    sections.write("ibmnet.sec", "Libraries Available:\r\n1 From TapCIS\r\n");
    CopiedCatalog copy;
    h.open(copy.path);
    EXPECT_EQ(h.main.settings().Record.CatalogDir, DefaultCatalogDir());
    EXPECT_EQ(h.view.status(1, 1), "From TapCIS") << "the configured section file wins";
    ASSERT_TRUE(h.main.CanClose());
    EXPECT_EQ(iniValue(h, "Startup", "CatPath"), "<none>");
}

TEST(FirstStartTest, ADirectoryChosenInConfigureBeatsTheProposal) {
    Harness h;
    CopiedCatalog copy;
    TempDir chosen;
    h.open(copy.path);
    h.dialogs.configs.push_back([&](TSettings& r, OptDialogActions& actions) {
        r.CatalogDir = chosen.path();
        r.SectionDir = chosen.path();
        EXPECT_EQ(actions.Ok(), 0);
        return DialogResult::Ok;
    });
    h.main.dispatch(kCmdConfigure);
    ASSERT_TRUE(h.main.CanClose());
    EXPECT_EQ(iniValue(h, "Startup", "CatPath"), chosen.path());
}

TEST(FirstStartTest, ConfigureExpandsTheHomeDirectoryInBothBoxes) {
    TempDir home;
    std::filesystem::create_directories(home.path() + "/tapcis/store");
    const char* oldHome = std::getenv("HOME");
    const std::optional<std::string> saved =
        oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
    ::setenv("HOME", home.path().c_str(), 1);
    Harness h;
    h.dialogs.configs.push_back([&](TSettings& r, OptDialogActions& actions) {
        r.CatalogDir = "~/tapcis/store";
        r.SectionDir = "~";
        EXPECT_EQ(actions.Ok(), 0);
        return DialogResult::Ok;
    });
    h.main.dispatch(kCmdConfigure);
    EXPECT_TRUE(h.host.boxes.empty()) << "no Path not found";
    EXPECT_EQ(iniValue(h, "Startup", "CatPath"), home.path() + "/tapcis/store");
    EXPECT_EQ(iniValue(h, "Startup", "SectionPath"), home.path());
    if (saved) {
        ::setenv("HOME", saved->c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
}

}  // namespace
}  // namespace shelvo::test
