/*
 * Tests the logic behind the Open and Save As dialogs: how typed text resolves against the current
 * directory into a refresh, an accepted path or an invalid entry, and which directory entries are
 * listed. It also covers what Open and Save As report for missing, existing or write-protected
 * files, and how wildcard masks match names. The fixture gives each test a scratch directory
 * holding a Sub folder, IBMNET.CAT and notes.txt, a fake host that records boxes and beeps, and a
 * fault-injecting file system passed to every call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "MainWindowHarness.h"
#include "mainwin/FileDialogLogic.h"

namespace shelvo::test {
namespace {

// Each test gets fresh members, so boxes, answers and injected faults never carry over from one
// test to the next.
class FileDialogLogicTest : public ::testing::Test {
protected:
    TempDir dir;
    FakeHost host;
    // Declared after host, which it is built from; the boxes it raises are recorded in host.boxes.
    MessageReporter reporter{host};
    FaultFileSystem fs;
    void SetUp() override {
        std::filesystem::create_directory(dir.file("Sub"));
        dir.write("IBMNET.CAT", "x");
        dir.write("notes.txt", "x");
    }
};

TEST_F(FileDialogLogicTest, CommonCheckTurnsMasksAndDirectoriesIntoRefreshes) {
    struct Case {
        std::string typed;
        FileOkAction action;
        std::string directory;  // relative to the scratch directory; "." is itself
        std::string mask;
        std::string path;
    };
    // A mask refreshes the listing with that mask; a bare directory, with or without a slash,
    // refreshes it with the default "*.cat". "." and ".." are folded away, so
    // "./Sub/../IBMNET.CAT" accepts the top-level file.
    const Case cases[] = {
        {"*.lbr", FileOkAction::Refresh, ".", "*.lbr", ""},
        {"Sub/*.c?t", FileOkAction::Refresh, "Sub", "*.c?t", ""},
        {"Sub", FileOkAction::Refresh, "Sub", "*.cat", ""},
        {"Sub/", FileOkAction::Refresh, "Sub", "*.cat", ""},
        {"Sub/..", FileOkAction::Refresh, ".", "*.cat", ""},
        {"IBMNET.CAT", FileOkAction::Accept, "", "", "IBMNET.CAT"},
        {"./Sub/../IBMNET.CAT", FileOkAction::Accept, "", "", "IBMNET.CAT"},
        {"newname", FileOkAction::Accept, "", "", "newname"},  // no extension is added
        {"", FileOkAction::Invalid, "", "", ""},
        {"Missing/*.cat", FileOkAction::Invalid, "", "", ""},
        {"Missing/", FileOkAction::Invalid, "", "", ""},
    };
    for (const Case& c : cases) {
        FileOkResult r = ResolveFileText(c.typed, dir.path(), "*.cat", fs);
        EXPECT_EQ(r.action, c.action) << c.typed;
        // Only the fields that belong to the returned action are checked.
        if (c.action == FileOkAction::Refresh) {
            std::string expected = c.directory == "." ? dir.path() : dir.file(c.directory);
            EXPECT_EQ(r.directory, expected) << c.typed;
            EXPECT_EQ(r.mask, c.mask) << c.typed;
        }
        if (c.action == FileOkAction::Accept) {
            // Accepted relative text is made absolute against the current directory.
            EXPECT_EQ(r.path, dir.file(c.path)) << c.typed;
        }
    }
    // An absolute path ignores the current directory.
    FileOkResult r = ResolveFileText(dir.file("IBMNET.CAT"), "/somewhere/else", "*.cat", fs);
    EXPECT_EQ(r.action, FileOkAction::Accept);
    EXPECT_EQ(r.path, dir.file("IBMNET.CAT"));
}

// "~" is the home directory as in the shell; "~user" and a "~" inside a name are names.
TEST_F(FileDialogLogicTest, TildeMeansTheHomeDirectory) {
    // HOME is saved here and restored at the end; the checks use EXPECT rather than ASSERT, so a
    // failure still reaches the restore.
    const char* old = std::getenv("HOME");
    const std::string saved = old ? old : "";
    ::setenv("HOME", dir.file("Sub").c_str(), 1);
    dir.write("Sub/home.cat", "x");
    struct Case {
        std::string typed;
        FileOkAction action;
        std::string where;  // the directory listed, or the path accepted
    };
    // Only a leading "~" on its own or followed by a slash is expanded; "~other" is read as a file
    // of that name in the current directory.
    const Case cases[] = {
        {"~", FileOkAction::Refresh, dir.file("Sub")},
        {"~/", FileOkAction::Refresh, dir.file("Sub")},
        {"~/*.lbr", FileOkAction::Refresh, dir.file("Sub")},
        {"~/home.cat", FileOkAction::Accept, dir.file("Sub/home.cat")},
        {"~/../IBMNET.CAT", FileOkAction::Accept, dir.file("IBMNET.CAT")},
        {"~other", FileOkAction::Accept, dir.file("~other")},
        {"a~/b", FileOkAction::Accept, dir.file("a~/b")},
    };
    for (const Case& c : cases) {
        FileOkResult r = ResolveFileText(c.typed, dir.path(), "*.cat", fs);
        EXPECT_EQ(r.action, c.action) << c.typed;
        EXPECT_EQ(c.action == FileOkAction::Accept ? r.path : r.directory, c.where) << c.typed;
    }
    ::setenv("HOME", "", 1);
    // With HOME set empty there is no home to expand into, so "~/home.cat" is invalid.
    EXPECT_EQ(ResolveFileText("~/home.cat", dir.path(), "*.cat", fs).action, FileOkAction::Invalid);
    if (old) {
        ::setenv("HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
}

TEST(FileDialogListingTest, HiddenFilesAndDirectoriesAreTreatedAlike) {
    struct Case {
        const char* name;
        bool listed;
    };
    // A leading dot hides a name whether it is a file or a folder; ".." is the one such name still
    // listed, while "." and the empty name are not.
    const Case cases[] = {{"ibmnet.cat", true}, {".ibmnet.cat", false}, {".config", false},
                          {"..", true},         {".", false},           {"a.b", true},
                          {"", false}};
    for (const Case& c : cases) EXPECT_EQ(ListedInDialog(c.name), c.listed) << c.name;
}

TEST_F(FileDialogLogicTest, OpenAcceptsAnExistingFileKeepingItsCase) {
    FileOkResult r = FileOpenOk("IBMNET.CAT", dir.path(), "*.cat", fs, reporter);
    EXPECT_EQ(r.action, FileOkAction::Accept);
    EXPECT_EQ(r.path, dir.file("IBMNET.CAT"));
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(FileDialogLogicTest, OpenOfAMissingFileShowsTheDosErrorAndStaysOpen) {
    struct Case {
        std::string typed;
        std::string code;
    };
    // The caption code is #2 for a missing file and #3 for a missing directory; in both cases the
    // text shows the full path.
    const Case cases[] = {{"gone.cat", "#2"}, {"Nodir/gone.cat", "#3"}};
    for (const Case& c : cases) {
        // The boxes and the reporter's last answer are reset each round so every case is checked
        // on its own.
        host.boxes.clear();
        reporter.LastAnswer = 0;
        FileOkResult r = FileOpenOk(c.typed, dir.path(), "*.cat", fs, reporter);
        EXPECT_EQ(r.action, FileOkAction::StayOpen) << c.typed;
        ASSERT_EQ(host.boxes.size(), 1u) << c.typed;
        EXPECT_NE(host.boxes[0].caption.find(c.code), std::string::npos) << c.typed;
        EXPECT_NE(host.boxes[0].text.find(dir.file(c.typed)), std::string::npos) << c.typed;
        EXPECT_NE(host.boxes[0].text.find("Canceling operation."), std::string::npos);
        EXPECT_EQ(reporter.LastAnswer, 2) << c.typed;
    }
}

TEST_F(FileDialogLogicTest, OpenOfAMaskRefreshesWithoutAnyBox) {
    FileOkResult r = FileOpenOk("*.lbr", dir.path(), "*.cat", fs, reporter);
    EXPECT_EQ(r.action, FileOkAction::Refresh);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(FileDialogLogicTest, SaveAsToANewNameClosesAtOnce) {
    // Save As is given the host itself rather than the reporter; a new name needs no question and
    // makes no sound.
    FileOkResult r = FileSaveAsOk("new.cat", dir.path(), "*.cat", fs, host);
    EXPECT_EQ(r.action, FileOkAction::Accept);
    EXPECT_EQ(r.path, dir.file("new.cat"));
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_TRUE(host.beeps.empty());
}

TEST_F(FileDialogLogicTest, SaveAsOverAnExistingFileAsksAndLeavesLastAnswerAlone) {
    // Set here so the check at the end can show that Save As leaves the reporter's answer
    // untouched.
    reporter.LastAnswer = 7;
    const std::string expectedText =
        "File exists\r'" + dir.file("IBMNET.CAT") + "'\r\rOk to OVERWRITE?";

    // The host's next answer is queued before the call; No keeps the dialog open so another name
    // can be typed.
    host.answerNext(kIdNo);
    FileOkResult r = FileSaveAsOk("IBMNET.CAT", dir.path(), "*.cat", fs, host);
    EXPECT_EQ(r.action, FileOkAction::StayOpen);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, expectedText);
    EXPECT_EQ(host.boxes[0].caption, "-- Shelvo --");
    EXPECT_EQ(host.boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(host.boxes[0].icon, MsgIcon::Question);
    // The question comes with one exclamation beep, in addition to the question icon on the box.
    EXPECT_EQ(host.beeps, (std::vector<MsgIcon>{MsgIcon::Exclamation}));

    host.answerNext(kIdYes);
    r = FileSaveAsOk("IBMNET.CAT", dir.path(), "*.cat", fs, host);
    EXPECT_EQ(r.action, FileOkAction::Accept);
    EXPECT_EQ(reporter.LastAnswer, 7);
}

TEST_F(FileDialogLogicTest, SaveAsOverAWriteProtectedFileRefusesAndStaysOpen) {
    // Makes the fake file system fail its writability check, so the existing file is refused with
    // a single OK box and no question is asked.
    fs.failNth(FaultFileSystem::Op::Writable, 1, 5);
    FileOkResult r = FileSaveAsOk("IBMNET.CAT", dir.path(), "*.cat", fs, host);
    EXPECT_EQ(r.action, FileOkAction::StayOpen);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "File exists\r'" + dir.file("IBMNET.CAT") +
                                      "'\r\rWrite protected, cannot overwrite.");
    EXPECT_EQ(host.boxes[0].caption, "-- Shelvo --");
    EXPECT_EQ(host.boxes[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(host.boxes[0].icon, MsgIcon::Exclamation);
}

TEST(MaskTest, WildcardsIgnoreCase) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    // Matching covers the whole name and ignores case: "a.cat.bak" fails "*.cat", "*.*" matches a
    // name with no dot, "?" takes exactly one character, and "*" also matches the empty name.
    const Case cases[] = {
        {"ibmnet.cat", "*.cat", true},
        {"IBMNET.CAT", "*.cat", true},
        {"ibmnet.lbr", "*.cat", false},
        {"a.cat.bak", "*.cat", false},
        {"README", "*.*", true},
        {"x.cat", "?.cat", true},
        {"xy.cat", "?.cat", false},
        {".cat", "*.cat", true},
        {"abc", "a*b*c", true},
        {"abxc", "a*b*c", true},
        {"ab", "a*b*c", false},
        {"anything", "*", true},
        {"", "*", true},
        {"", "?", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
    }
    // A mask of many stars against a long name stays quick (no exponential backtracking).
    EXPECT_FALSE(MatchesMask(std::string(200, 'a'), std::string(50, '*') + "b"));
}

}  // namespace
}  // namespace shelvo::test
