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

// Marks the first entry and writes the request through the dialog, as a person does; the
// path the dialog showed.
std::string writeRequestOfFirstEntry(Harness& h) {
    std::string shown;
    h.main.dispatch(kCmdMarkDownload);
    h.dialogs.writeDLs.push_back([&](DownloadRecord& r, WriteDLActions& actions) {
        shown = r.ScriptNameText;
        EXPECT_TRUE(actions.Ok());
        return DialogResult::Ok;
    });
    h.main.dispatch(kCmdWriteDL);
    return shown;
}

TEST(FirstStartTest, WithoutSettingsEachCatalogKeepsItsRequestsBesideIt) {
    Harness h;  // no settings file
    ASSERT_FALSE(std::filesystem::exists(h.ini.path));
    CopiedCatalog first;
    h.open(first.path);
    EXPECT_EQ(h.view.status(1, 1), "General Help") << "the section file beside the catalog";
    EXPECT_EQ(writeRequestOfFirstEntry(h), first.store.file("ibmnet.dow"));
    EXPECT_TRUE(h.host.boxes.empty()) << "no Path not found";
    EXPECT_NE(readFile(first.store.file("ibmnet.dow")).find("DOW /PROTO:B"), std::string::npos);

    // A catalog in another folder, opened later, has its request beside it too: the first
    // folder opened is no catalog directory anybody chose.
    const std::string firstRequests = readFile(first.store.file("ibmnet.dow"));
    TempDir otherFolder;
    const std::string other = otherFolder.write("IBMNET.CAT", tapcisCatalog({2}));
    h.open(other);
    EXPECT_EQ(writeRequestOfFirstEntry(h), otherFolder.file("IBMNET.dow"));
    EXPECT_NE(readFile(otherFolder.file("IBMNET.dow")).find("DOW /PROTO:B"), std::string::npos);
    EXPECT_EQ(readFile(first.store.file("ibmnet.dow")), firstRequests)
        << "the first folder's request file holds only its own requests";

    ASSERT_TRUE(h.main.CanClose());
    EXPECT_EQ(iniValue(h, "Startup", "CatPath"), "<none>") << "no directory is made up";
}

TEST(FirstStartTest, ConfigureCanBeAcceptedAsFirstShown) {
    // Whether or not the navigator's usual directory exists, the defaults shown are usable.
    for (const bool navigatorDir : {false, true}) {
        SCOPED_TRACE(navigatorDir ? "with ~/tapcis" : "without ~/tapcis");
        TempDir home;
        if (navigatorDir) std::filesystem::create_directories(home.path() + "/tapcis");
        EnvGuard homeVar("HOME", home.path().c_str());
        Harness h;
        TSettings shown;
        h.dialogs.configs.push_back([&](TSettings& r, OptDialogActions& actions) {
            shown = r;
            EXPECT_EQ(actions.Ok(), 0);
            return DialogResult::Ok;
        });
        h.main.dispatch(kCmdConfigure);
        EXPECT_TRUE(h.host.boxes.empty()) << "no Path not found";
        EXPECT_EQ(shown.CatalogDir, "") << "beside each catalog";
        EXPECT_EQ(shown.SectionDir, navigatorDir ? home.path() + "/tapcis" : "");
        EXPECT_EQ(iniValue(h, "Startup", "CatPath"), "");

        // Empty boxes still find the section file beside the catalog and put the request there.
        CopiedCatalog copy;
        h.open(copy.path);
        EXPECT_EQ(h.view.status(1, 1), "General Help");
        EXPECT_EQ(writeRequestOfFirstEntry(h), copy.store.file("ibmnet.dow"));
    }
}

TEST(FirstStartTest, ConfiguredSetUpIsKeptExactly) {
    // A settings file without a catalog directory is a configured set-up: the defaults hold,
    // and nothing is added.
    TempDir sections;
    Harness h("[Options]\r\nRetainBakFiles=1\r\n[Startup]\r\nSectionPath=" + sections.path() +
              "\r\n");
    sections.write("ibmnet.sec", "Libraries Available:\r\n1 From TapCIS\r\n");
    CopiedCatalog copy;
    h.open(copy.path);
    EXPECT_EQ(h.main.settings().Record.CatalogDir, "");
    EXPECT_EQ(h.view.status(1, 1), "From TapCIS") << "the configured section file wins";
    ASSERT_TRUE(h.main.CanClose());
    EXPECT_EQ(iniValue(h, "Startup", "CatPath"), "<none>");
}

TEST(FirstStartTest, ACatalogDirectoryThePersonSetTakesEveryRequest) {
    // Set in Configure, or written into the settings file by hand: both are a choice.
    TempDir chosen;
    for (const bool inConfigure : {true, false}) {
        SCOPED_TRACE(inConfigure ? "Configure" : "settings file");
        Harness h(inConfigure ? "" : "[Startup]\r\nCatPath=" + chosen.path() + "\r\n");
        if (inConfigure) {
            h.dialogs.configs.push_back([&](TSettings& r, OptDialogActions& actions) {
                r.CatalogDir = chosen.path();
                EXPECT_EQ(actions.Ok(), 0);
                return DialogResult::Ok;
            });
            h.main.dispatch(kCmdConfigure);
        }
        CopiedCatalog copy;
        h.open(copy.path);
        EXPECT_EQ(writeRequestOfFirstEntry(h), chosen.file("ibmnet.dow"));
        EXPECT_FALSE(std::filesystem::exists(copy.store.file("ibmnet.dow")));
        ASSERT_TRUE(h.main.CanClose());
        EXPECT_EQ(iniValue(h, "Startup", "CatPath"), chosen.path());
        std::filesystem::remove(chosen.file("ibmnet.dow"));
    }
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
