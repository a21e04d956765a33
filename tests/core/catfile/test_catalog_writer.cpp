/*
 * Tests of WriteCatalog, which saves the loaded entries that are not marked deleted over a target
 * file and keeps the old file as a backup. Each Save reads a catalog from a temporary directory
 * with ReadRun, marks entries deleted and calls WriteCatalog with a WriterEnv built from a
 * FakeHost, a MessageReporter, a FaultFileSystem and its own options. The checks cover the bytes
 * written, the backup name taken from the current file's extension, the question asked about an
 * unchanged file, a table of injected failures after which the target keeps its old bytes and no
 * "SHLV" temporary file remains, owner, mode, ACL and extended attributes of the saved files, and
 * round trips that read back the same fields and then write the same bytes again. Tests that
 * change user or block system calls do so in a forked child that reports through its exit status.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "CatalogText.h"
#include "FakeHost.h"
#include "FaultFileSystem.h"
#include "ReadRun.h"
#include "TempDir.h"
#include "catfile/CatalogWriter.h"
#include "shell/text/MessageCodes.h"

namespace shelvo {
namespace {

using test::readFile;
using test::ReadRun;
using test::TempDir;
using Op = FaultFileSystem::Op;

// The files of a directory, sorted, for checking what a save left behind.
std::vector<std::string> filesIn(const std::string& dir) {
    // directory_iterator gives no fixed order, so the names are sorted before comparison with an
    // expected list.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A leftover temporary file is found by its "SHLV" prefix; rfind at position 0 is a prefix test.
bool anyTemporary(const std::string& dir) {
    for (const std::string& name : filesIn(dir))
        if (name.rfind("SHLV", 0) == 0) return true;
    return false;
}

// A catalog read from a file, saved with the fake host and the fault-injecting file system.
struct Save {
    TempDir dir;
    ReadRun read;
    FakeHost host;
    MessageReporter messages{host};
    FaultFileSystem fs;
    std::string current;
    bool tapcis = true;
    // retain decides whether a backup of the replaced file stays after the save.
    bool retain = true;
    // A nonzero corruption lets an unchanged catalog be written without asking.
    std::int16_t corruption = 0;

    // Writes the catalog text as name and reads it; the file becomes the current one.
    void load(const std::string& name, const std::string& text, bool isTapcis = true) {
        tapcis = isTapcis;
        current = dir.write(name, text);
        ASSERT_TRUE(read.read(current, tapcis));
    }
    // Entries are loaded unparsed, so the entry is parsed before its DeleteMark is set.
    void markDeleted(std::int32_t index) {
        TCatObject* e = read.state.entries.at(index);
        if (!e->Parsed) e->Parse();
        e->DeleteMark = 1;
    }
    // The number of deleted entries passed to the writer; zero together with no corruption means
    // the catalog is unchanged.
    std::int32_t deleted() const {
        std::int32_t n = 0;
        for (std::int32_t i = 0; i < read.state.entries.count(); ++i)
            n += read.state.entries.at(i)->DeleteMark;
        return n;
    }
    // A new WriterEnv is built on every call, so each save sees the current marks, options and
    // file name.
    bool save(const std::string& target) {
        WriterEnv env{host, messages, fs, tapcis, retain, current, deleted(), corruption};
        return WriteCatalog(read.state, env, target);
    }
    std::vector<std::string> captions() const { return host.codes(); }
    std::string lastBox() const { return host.boxes.empty() ? "" : host.boxes.back().text; }
};

// Three entries in two captures, two in the first and one in the second.
const std::string kThree = test::tapcisCatalog({2, 1});

TEST(CatalogWriter, SavesWithoutTheDeletedEntriesAndKeepsTheOldFileAsBackup) {
    Save s;
    s.load("ibmnet.cat", kThree);
    s.markDeleted(1);
    ASSERT_TRUE(s.save(s.current));
    EXPECT_TRUE(s.host.boxes.empty());

    ReadRun again;
    ASSERT_TRUE(again.read(s.current, true));
    ASSERT_EQ(again.state.entries.count(), 2);
    EXPECT_EQ(again.text(0).substr(0, 9), "[70001,1]");
    EXPECT_EQ(again.text(1).substr(0, 9), "[70003,1]");
    // After entry 1 is dropped, the saved third entry still belongs to session 1.
    EXPECT_EQ(again.state.entries.at(1)->SessionNo, 1);
    EXPECT_EQ(readFile(s.dir.file("ibmnet.~at")), kThree);
    EXPECT_EQ(filesIn(s.dir.path()), (std::vector<std::string>{"ibmnet.cat", "ibmnet.~at"}));

    // The entries stay loaded and marked.
    EXPECT_EQ(s.read.state.entries.count(), 3);
    EXPECT_EQ(s.read.state.entries.at(1)->DeleteMark, 1);
}

TEST(CatalogWriter, ShowsItsProgressAndTheEntryBeingWritten) {
    Save s;
    s.load("a.cat", kThree);
    s.markDeleted(2);
    ASSERT_TRUE(s.save(s.current));
    const FakeHost::Progress* p = s.host.lastProgress();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->caption, "-- Writing --");
    EXPECT_EQ(p->middle, "Catalog...");
    // Entry 2 is deleted, so only two entries are written and the bottom line counts them from 1.
    EXPECT_EQ(p->history, (std::vector<std::string>{"middle:Catalog...", "bottom:1", "bottom:2"}));
    EXPECT_TRUE(p->closed);
}

// With backups off, the save also removes an older backup that was already there.
TEST(CatalogWriter, WithoutBackupsNoBackupRemainsNotEvenAnOlderOne) {
    Save s;
    s.load("a.cat", kThree);
    s.dir.write("a.~at", "older backup");
    s.retain = false;
    s.markDeleted(0);
    ASSERT_TRUE(s.save(s.current));
    EXPECT_EQ(filesIn(s.dir.path()), std::vector<std::string>{"a.cat"});
}

TEST(CatalogWriter, ABackupReplacesAnOlderOne) {
    Save s;
    s.load("a.cat", kThree);
    s.dir.write("a.~at", "older backup");
    s.markDeleted(0);
    ASSERT_TRUE(s.save(s.current));
    EXPECT_EQ(readFile(s.dir.file("a.~at")), kThree);
}

// The target x.~at has the backup name a catalog named x would get from the current a.cat, yet the
// save must leave the new catalog under that name in both modes.
TEST(CatalogWriter, ATargetNamedLikeItsOwnBackupIsReplacedNotLost) {
    for (bool retain : {true, false}) {
        SCOPED_TRACE(retain ? "backups kept" : "no backups");
        Save s;
        s.load("a.cat", kThree);
        s.retain = retain;
        const std::string target = s.dir.write("x.~at", "previous");
        s.markDeleted(0);
        ASSERT_TRUE(s.save(target));
        test::ReadRun again;
        ASSERT_TRUE(again.read(target, true));
        EXPECT_EQ(again.state.entries.count(), 2);
    }
}

// One backup naming rule: the current file, the target and the backup name expected for the
// target.
struct BackupNameCase {
    const char* name;
    const char* current;
    const char* target;
    const char* backup;
};

class BackupName : public testing::TestWithParam<BackupNameCase> {};

// Only the current file's extension counts: it is taken as three characters padded with blanks,
// the first becomes "~" and trailing blanks are dropped, so "html" gives "~tm" and "c" gives "~".
TEST_P(BackupName, ComesFromTheCurrentFilesExtension) {
    const BackupNameCase& c = GetParam();
    Save s;
    s.load(c.current, kThree);
    s.dir.write(c.target, "previous");
    ASSERT_TRUE(s.save(s.dir.file(c.target)));
    EXPECT_EQ(readFile(s.dir.file(c.backup)), "previous");
}

INSTANTIATE_TEST_SUITE_P(
    Rules, BackupName,
    testing::Values(BackupNameCase{"Cat", "ibmnet.cat", "new.cat", "new.~at"},
                    BackupNameCase{"Lbr", "ibmnet.lbr", "new.lbr", "new.~br"},
                    BackupNameCase{"NoExtension", "ibmnet", "new", "new.~"},
                    BackupNameCase{"TargetExtensionIgnored", "ibmnet.cat", "new.txt", "new.~at"},
                    BackupNameCase{"LongExtensionCut", "ibmnet.html", "new.html", "new.~tm"},
                    // DOS dropped trailing blanks from names.
                    BackupNameCase{"OneLetterExtension", "ibmnet.c", "new.c", "new.~"},
                    BackupNameCase{"TwoLetterExtension", "ibmnet.ab", "new.ab", "new.~b"}),
    [](const testing::TestParamInfo<BackupNameCase>& p) { return std::string(p.param.name); });

// Nothing deleted and no corruption makes the catalog unchanged; answering No to #701 writes
// nothing and still counts as success.
TEST(CatalogWriter, UnchangedFileAsksAndNoWritesNothingButSucceeds) {
    Save s;
    s.load("a.cat", kThree);
    s.host.answerNext(kIdNo);
    EXPECT_TRUE(s.save(s.current));
    EXPECT_EQ(s.captions(), std::vector<std::string>{"#701"});
    EXPECT_NE(s.lastBox().find("'" + s.current + "'"), std::string::npos);
    EXPECT_EQ(filesIn(s.dir.path()), std::vector<std::string>{"a.cat"});
    EXPECT_EQ(readFile(s.current), kThree);
}

TEST(CatalogWriter, UnchangedFileIsAskedAboutBeforeTheProgressDialogOpens) {
    for (int answer : {kIdNo, kIdYes}) {
        Save s;
        s.load("a.cat", kThree);
        const std::size_t before = s.host.progresses.size();
        s.host.answerNext(answer);
        EXPECT_TRUE(s.save(s.current));
        ASSERT_EQ(s.host.boxes.size(), 1u);
        // The question comes before the progress dialog, which opens only when the answer is Yes.
        EXPECT_FALSE(s.host.boxes[0].overProgress) << "answer " << answer;
        EXPECT_EQ(s.host.progresses.size() - before, answer == kIdYes ? 1u : 0u)
            << "only a write opens \"-- Writing --\"";
    }
}

TEST(CatalogWriter, UnchangedFileAnsweredYesIsWritten) {
    Save s;
    s.load("a.cat", kThree);
    s.host.answerNext(kIdYes);
    EXPECT_TRUE(s.save(s.current));
    EXPECT_EQ(readFile(s.dir.file("a.~at")), kThree);
    ReadRun again;
    ASSERT_TRUE(again.read(s.current, true));
    EXPECT_EQ(again.state.entries.count(), 3);
}

// The target differs from the current file, so the unchanged check is skipped and no backup is
// made.
TEST(CatalogWriter, SaveAsToAnotherNameNeverAsksAboutAnUnchangedFile) {
    Save s;
    s.load("a.cat", kThree);
    EXPECT_TRUE(s.save(s.dir.file("b.cat")));
    EXPECT_TRUE(s.host.boxes.empty());
    EXPECT_EQ(filesIn(s.dir.path()), (std::vector<std::string>{"a.cat", "b.cat"}));
}

TEST(CatalogWriter, ACorruptedCatalogIsSavedWithoutAsking) {
    Save s;
    s.load("a.cat", kThree);
    s.corruption = 1;
    EXPECT_TRUE(s.save(s.current));
    EXPECT_TRUE(s.host.boxes.empty());
}

// With every entry deleted, the target is removed instead of written; the backup of the old bytes
// stays only when backups are kept.
TEST(CatalogWriter, EveryEntryDeletedRemovesTheTargetAndKeepsTheBackup) {
    for (bool retain : {true, false}) {
        SCOPED_TRACE(retain ? "backups kept" : "no backups");
        Save s;
        s.load("a.cat", kThree);
        s.retain = retain;
        for (int i = 0; i < 3; ++i) s.markDeleted(i);
        ASSERT_TRUE(s.save(s.current));
        EXPECT_EQ(filesIn(s.dir.path()),
                  retain ? std::vector<std::string>{"a.~at"} : std::vector<std::string>{});
        if (retain) {
            EXPECT_EQ(readFile(s.dir.file("a.~at")), kThree);
        }
    }
}

// ---- Failures: the target keeps its old bytes, and no temporary file stays ----------------

struct FailureCase {
    const char* name;
    // Sets the fault up; the save then writes to a.cat with entry 0 deleted.
    void (*arrange)(Save& s);
    std::string expectedCaption;
    // The file named in the message, relative to the directory ("" for none).
    std::string namedFile;
    std::vector<std::string> filesAfter;
};

// A name ending with "'" means the quoted path in the message ends right after a.cat, so no
// temporary file name is shown.
const FailureCase kFailures[] = {
    {"TargetNotWritable",
     [](Save& s) { s.fs.failNth(Op::Writable, 1, 5); },
     "#5",
     "a.cat",
     {"a.cat"}},
    {"BackupNotWritable",
     [](Save& s) {
         // An older backup exists, so the second writability test, of a.~at, has something to fail
         // on.
         s.dir.write("a.~at", "older");
         // The first test is of the current file, the second of the backup.
         s.fs.failNth(Op::Writable, 2, 5);
     },
     "#5",
     "a.~at",
     {"a.cat", "a.~at"}},
    // A step of the temporary file names the file being saved: the temporary file has no name
    // a person knows, and is gone by the time the message is read.
    {"TemporaryFileCannotBeCreated",
     [](Save& s) { s.fs.failNth(Op::CreateTemp, 1, 5); },
     "#5",
     "a.cat'",
     {"a.cat"}},
    {"WriteFails", [](Save& s) { s.fs.failNth(Op::Write, 1, 29); }, "#715", "", {"a.cat"}},
    {"ShortWrite", [](Save& s) { s.fs.shortWriteNth(1); }, "#715", "", {"a.cat"}},
    {"Cancelled", [](Save& s) { s.host.cancelAtPump(3); }, "#719", "", {"a.cat"}},
    {"TemporaryFileCannotBeFlushed",
     [](Save& s) { s.fs.failNth(Op::Sync, 1, 31); },
     "#31",
     "a.cat'",
     {"a.cat"}},
    {"TargetCannotTakeTheBackupName",
     [](Save& s) {
         // Both the second name and the copy fail, so no backup is made and a.cat is untouched.
         s.fs.failNth(Op::Link, 1, 5);
         // The copy made instead cannot read the target either.
         s.fs.failNth(Op::Open, 1, 5);
     },
     "#5",
     "a.~at",
     {"a.cat"}},
    {"TemporaryFileCannotTakeTheTargetsName",
     [](Save& s) { s.fs.failNth(Op::Rename, 1, 5); },
     "#5",
     "a.cat",
     {"a.cat", "a.~at"}},
};

// Runs every failure row through one save of a.cat with entry 0 deleted.
class SaveFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(SaveFailure, LeavesTheTargetAsItWas) {
    const FailureCase& c = GetParam();
    Save s;
    s.load("a.cat", kThree);
    // A deleted entry makes the catalog changed, so no question is asked before the fault is met.
    s.markDeleted(0);
    c.arrange(s);
    EXPECT_FALSE(s.save(s.current));
    ASSERT_FALSE(s.host.boxes.empty());
    EXPECT_EQ(s.captions().back(), c.expectedCaption);
    if (!c.namedFile.empty()) {
        const std::string& text = s.lastBox();
        // The path is prefixed with the directory and an opening quote, matching how the message
        // quotes file names.
        EXPECT_NE(text.find("'" + s.dir.path() + "/" + c.namedFile), std::string::npos) << text;
    }
    EXPECT_EQ(readFile(s.current), kThree);
    // The exact listing shows that no temporary file and no extra backup remain.
    EXPECT_EQ(filesIn(s.dir.path()), c.filesAfter);
    EXPECT_FALSE(s.host.progressOpen());
}

INSTANTIATE_TEST_SUITE_P(Table, SaveFailure, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& p) {
                             return std::string(p.param.name);
                         });

// The progress dialog fails before any file is touched, so only a.cat is left.
TEST(CatalogWriter, ProgressDialogThatCannotBeCreatedChangesNothing) {
    Save s;
    s.load("a.cat", kThree);
    s.markDeleted(0);
    s.host.failProgressCreation();
    EXPECT_FALSE(s.save(s.current));
    EXPECT_EQ(s.captions(), std::vector<std::string>{"#679"});
    EXPECT_EQ(filesIn(s.dir.path()), std::vector<std::string>{"a.cat"});
}

TEST(CatalogWriter, MissingDirectoryIsPathNotFound) {
    Save s;
    s.load("a.cat", kThree);
    EXPECT_FALSE(s.save(s.dir.file("gone/b.cat")));
    EXPECT_EQ(s.captions(), std::vector<std::string>{"#3"});
    // The message names the missing directory, not the file that was to be created in it.
    EXPECT_NE(s.lastBox().find("'" + s.dir.file("gone") + "'"), std::string::npos);
}

// The current file is gone, so there is nothing to back up; the save fails with #5 and creates
// nothing.
TEST(CatalogWriter, CurrentFileThatVanishedIsAccessDenied) {
    Save s;
    s.load("a.cat", kThree);
    s.markDeleted(0);
    std::filesystem::remove(s.current);
    EXPECT_FALSE(s.save(s.current));
    EXPECT_EQ(s.captions(), std::vector<std::string>{"#5"});
    EXPECT_TRUE(filesIn(s.dir.path()).empty());
}

// When the second name cannot be made, the backup is a copy with the same bytes.
TEST(CatalogWriter, BackupIsCopiedWhereTheFileSystemHasNoSecondNames) {
    Save s;
    s.load("a.cat", kThree);
    s.markDeleted(0);
    s.fs.failNth(Op::Link, 1, 5);
    ASSERT_TRUE(s.save(s.current));
    EXPECT_EQ(readFile(s.dir.file("a.~at")), kThree);
    EXPECT_EQ(filesIn(s.dir.path()), (std::vector<std::string>{"a.cat", "a.~at"}));
}

// Tests run as root, so the catalog can be given to user 65534 with mode 0600; the copied backup
// must keep both.
TEST(CatalogWriter, ACopiedBackupIsAsPrivateAsTheCatalog) {
    Save s;
    s.load("a.cat", kThree);
    ASSERT_EQ(::chown(s.current.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(s.current.c_str(), 0600), 0);
    s.markDeleted(0);
    s.fs.failNth(Op::Link, 1, 5);
    ASSERT_TRUE(s.save(s.current)) << s.lastBox();
    struct stat backup {};
    ASSERT_EQ(::stat(s.dir.file("a.~at").c_str(), &backup), 0);
    EXPECT_EQ(backup.st_mode & 07777, 0600u);
    EXPECT_EQ(backup.st_uid, 65534u);
    EXPECT_EQ(readFile(s.dir.file("a.~at")), kThree);
}

// A catalog of several blocks: the last write (the closing framing's block) fails.
TEST(CatalogWriter, FailureOfTheVeryLastWriteKeepsTheOldCatalog) {
    const std::string big = test::tapcisCatalog({10000, 10000});
    // More than two blocks of data means the save needs at least three writes.
    ASSERT_GT(big.size(), 2 * kWriteBlock);
    int writes = 0;
    {
        Save probe;
        probe.load("a.cat", big);
        probe.markDeleted(0);
        const int before = probe.fs.calls(Op::Write);
        ASSERT_TRUE(probe.save(probe.dir.file("b.cat")));
        writes = probe.fs.calls(Op::Write) - before;
        ASSERT_GE(writes, 3);
    }
    for (bool shortWrite : {false, true}) {
        SCOPED_TRACE(shortWrite ? "short" : "failed");
        Save s;
        s.load("a.cat", big);
        s.markDeleted(0);
        if (shortWrite)
            s.fs.shortWriteNth(writes);
        else
            s.fs.failNth(Op::Write, writes, 39);
        EXPECT_FALSE(s.save(s.current));
        EXPECT_EQ(s.captions(), std::vector<std::string>{"#715"});
        EXPECT_EQ(readFile(s.current), big);
        EXPECT_FALSE(anyTemporary(s.dir.path()));
    }
}

// The cancel is seen at the fourth pump, while the bottom line shows "2", and the target is left
// unwritten.
TEST(CatalogWriter, CancelIsSeenBeforeTheNextEntry) {
    Save s;
    s.load("a.cat", kThree);
    s.markDeleted(0);
    // The first pump follows the dialog's creation; the next ones come before each entry.
    s.host.cancelAtPump(4);
    EXPECT_FALSE(s.save(s.current));
    EXPECT_EQ(s.captions(), std::vector<std::string>{"#719"});
    EXPECT_EQ(s.host.lastProgress()->bottom, "2");
    EXPECT_EQ(filesIn(s.dir.path()), std::vector<std::string>{"a.cat"});
}

// The title above each entry in a WinCIS catalog, by the session number it was read with.
std::vector<std::string> titlesAbove(Catalog& c) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < c.entries.count(); ++i) {
        std::string title = "<none>";
        for (std::int32_t k = 0; k < c.sessions.count(); ++k)
            if (c.sessions.at(k)->sessionNo() == c.entries.at(i)->SessionNo)
                title = c.sessions.at(k)->title();
        out.push_back(title);
    }
    return out;
}

// The title list after a save and reread must equal the one before, and the empty capture's header
// is above no entry.
TEST(CatalogWriter, WinCisHeadersStayAboveTheirOwnEntries) {
    // Entries before the first header, and a capture that found nothing.
    std::string text = test::entryText("0,1", "Z.ZIP", 2) + "<Capture one>\r\n";
    text += test::entryText("1,1", "A.ZIP", 3) + "<Capture empty>\r\n<Capture two>\r\n";
    text += test::entryText("2,1", "B.ZIP", 3);
    Save s;
    s.load("a.lbr", text, false);
    s.host.answerNext(kIdYes);
    ASSERT_TRUE(s.save(s.current));
    ReadRun again;
    ASSERT_TRUE(again.read(s.current, false));
    EXPECT_EQ(titlesAbove(again.state), titlesAbove(s.read.state));
    EXPECT_EQ(titlesAbove(again.state),
              (std::vector<std::string>{"<none>", "<Capture one>\r\n", "<Capture two>\r\n"}));
}

// ---- Names, owners and the file being read ------------------------------------------------

// The writer takes relative names as the shell gave them, whatever else changes the current
// directory meanwhile.
TEST(CatalogWriter, RelativeNamesWithADirectoryPartAreSavedWhereTheyPoint) {
    // The working directory is changed to a, so "b/x.cat" names the file read from a/b.
    Save s;
    std::filesystem::create_directories(s.dir.file("a/b"));
    s.load("a/b/x.cat", kThree);
    std::filesystem::current_path(s.dir.file("a"));
    s.current = "b/x.cat";
    s.markDeleted(0);
    ASSERT_TRUE(s.save("b/x.cat")) << s.lastBox();
    // The save leaves the working directory as it found it.
    EXPECT_EQ(std::filesystem::current_path(), s.dir.file("a"));
    EXPECT_EQ(filesIn(s.dir.file("a/b")), (std::vector<std::string>{"x.cat", "x.~at"}));
    EXPECT_EQ(readFile(s.dir.file("a/b/x.~at")), kThree);

    // -o to another relative directory.
    std::filesystem::create_directories(s.dir.file("a/out"));
    // A save to a new name in another relative directory makes no backup and asks nothing.
    ASSERT_TRUE(s.save("out/n.cat")) << s.lastBox();
    EXPECT_EQ(filesIn(s.dir.file("a/out")), std::vector<std::string>{"n.cat"});
    EXPECT_EQ(readFile(s.dir.file("a/out/n.cat")), readFile(s.dir.file("a/b/x.cat")));
    EXPECT_TRUE(s.host.boxes.empty());
}

// Restoring from a backup: the file read has the target's backup name. It is the only copy
// of the entries not yet written, so no step of the save may remove or replace it.
TEST(CatalogWriter, TheFileBeingReadIsKeptWhenItHasTheTargetsBackupName) {
    for (bool retain : {true, false}) {
        SCOPED_TRACE(retain ? "backups kept" : "no backups");
        Save s;
        s.load("forum.~at", kThree);
        s.dir.write("forum.cat", "the damaged catalog");
        s.retain = retain;
        s.markDeleted(0);
        ASSERT_TRUE(s.save(s.dir.file("forum.cat")));
        EXPECT_EQ(readFile(s.current), kThree);
        ReadRun again;
        ASSERT_TRUE(again.read(s.dir.file("forum.cat"), true));
        EXPECT_EQ(again.state.entries.count(), 2);
        EXPECT_EQ(filesIn(s.dir.path()), (std::vector<std::string>{"forum.cat", "forum.~at"}));
    }
}

// The access ACL "user::rw- user:<uid>:r-- group::--- mask::r-- other::---" as the kernel
// stores it.
std::string aclGivingReadTo(uid_t uid) {
    std::string acl;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) acl += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
        u32(tag | (static_cast<std::uint32_t>(perm) << 16));
        u32(id);
    };
    u32(2);
    entry(0x01, 6, 0xFFFFFFFF);
    entry(0x02, 4, uid);
    entry(0x04, 0, 0xFFFFFFFF);
    entry(0x10, 4, 0xFFFFFFFF);
    entry(0x20, 0, 0xFFFFFFFF);
    return acl;
}

std::string attribute(const std::string& path, const char* name) {
    char value[256];
    const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? "<none>" : std::string(value, static_cast<std::size_t>(n));
}

// Tests run as root: the catalog can belong to someone else for real.
TEST(CatalogWriter, TheSavedCatalogKeepsOwnerGroupModeAclAndAttributes) {
    Save s;
    s.load("a.cat", kThree);
    ASSERT_EQ(::chown(s.current.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(s.current.c_str(), 0640), 0);
    ASSERT_EQ(::setxattr(s.current.c_str(), "user.origin", "forum", 5, 0), 0);
    const std::string acl = aclGivingReadTo(1);
    ASSERT_EQ(::setxattr(s.current.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0),
              0);
    struct stat before {};
    ASSERT_EQ(::stat(s.current.c_str(), &before), 0);
    s.markDeleted(0);
    ASSERT_TRUE(s.save(s.current)) << s.lastBox();
    struct stat after {};
    ASSERT_EQ(::stat(s.current.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(attribute(s.current, "user.origin"), "forum");
    EXPECT_EQ(attribute(s.current, "system.posix_acl_access"), acl);
    EXPECT_EQ(attribute(s.current, "user.shelvo.temporary"), "<none>");
}

// Someone who may write another user's catalog cannot give a new file that user's name: the
// save is refused with a message that says why, and the catalog stays exactly as it was.
TEST(CatalogWriter, AnotherUsersCatalogIsRefusedNotTakenOver) {
    Save s;
    s.load("a.cat", kThree);
    // The directory is opened to everyone so the child can create files in it.
    ASSERT_EQ(::chmod(s.dir.path().c_str(), 0777), 0);
    ASSERT_EQ(::chown(s.current.c_str(), 1, 1), 0);
    ASSERT_EQ(::chmod(s.current.c_str(), 0666), 0);
    s.markDeleted(0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child ends with _exit, which runs no destructors, so its copies of TempDir and the other
    // fixtures remove nothing.
    if (child == 0) {
        // nobody, with write access to the file and its directory.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
        const bool saved = s.save(s.current);
        const bool told = s.captions() == std::vector<std::string>{"#739"} &&
                          s.lastBox().find("another user") != std::string::npos &&
                          s.lastBox().find(s.current) != std::string::npos;
        ::_exit(saved ? 101 : told ? 0 : 102);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    struct stat after {};
    ASSERT_EQ(::stat(s.current.c_str(), &after), 0);
    // After the refusal the file still belongs to user 1 and holds the old bytes.
    EXPECT_EQ(after.st_uid, 1u);
    EXPECT_EQ(readFile(s.current), kThree);
    EXPECT_EQ(filesIn(s.dir.path()), std::vector<std::string>{"a.cat"});
}

// A directory with a default ACL gives every new file in it access entries of its own. The
// saved catalog and its copied backup are the old file to everyone: no entry it did not have.
TEST(CatalogWriter, ADefaultAclOfTheDirectoryGivesTheSavedFilesNoNewAccess) {
    for (const bool copiedBackup : {false, true}) {
        SCOPED_TRACE(copiedBackup ? "copied backup" : "backup as a second name");
        Save s;
        s.load("a.cat", kThree);
        ASSERT_EQ(::chmod(s.current.c_str(), 0640), 0);
        const std::string acl = aclGivingReadTo(1);
        ASSERT_EQ(
            ::setxattr(s.dir.path().c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0),
            0);
        s.markDeleted(0);
        if (copiedBackup) s.fs.failNth(Op::Link, 1, 5);
        ASSERT_TRUE(s.save(s.current)) << s.lastBox();
        for (const std::string& file : {s.current, s.dir.file("a.~at")}) {
            SCOPED_TRACE(file);
            EXPECT_EQ(attribute(file, "system.posix_acl_access"), "<none>");
            struct stat st {};
            ASSERT_EQ(::stat(file.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0640u);
        }
    }
}

// The user's own catalog with a group they are not in: the new file cannot be given that
// group, and that is what is said (not "another user's"), in words that fit a command line.
// The same file with a group of theirs is saved with it.
TEST(CatalogWriter, AGroupTheUserIsNotInIsSaidToBeTheGroup) {
    // Group 0 is one the child is not in and must give #749; group 65534 is its own and must save
    // with it.
    for (const gid_t group : {gid_t{0}, gid_t{65534}}) {
        SCOPED_TRACE(group);
        Save s;
        s.load("a.cat", kThree);
        ASSERT_EQ(::chmod(s.dir.path().c_str(), 0777), 0);
        ASSERT_EQ(::chown(s.current.c_str(), 65534, group), 0);
        s.markDeleted(0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // nobody, in no group but its own.
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(100);
            const bool saved = s.save(s.current);
            if (group == 65534) ::_exit(saved ? 0 : 103);
            // The message must name the group, not another user, must not mention Save As, and
            // must include the path.
            const bool told = s.captions() == std::vector<std::string>{"#749"} &&
                              s.lastBox().find("group") != std::string::npos &&
                              s.lastBox().find("another user") == std::string::npos &&
                              s.lastBox().find("Save As") == std::string::npos &&
                              s.lastBox().find(s.current) != std::string::npos;
            ::_exit(saved ? 101 : told ? 0 : 102);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        struct stat after {};
        ASSERT_EQ(::stat(s.current.c_str(), &after), 0);
        EXPECT_EQ(after.st_gid, group);
        EXPECT_EQ(after.st_uid, 65534u);
        if (group == 0) {
            EXPECT_EQ(readFile(s.current), kThree);
        }
    }
}

// Where the permission bits cannot be changed (FAT through FUSE), a save whose new file already
// has the old one's bits must not fail. The kernel refuses fchmod here as such a file system
// does.
TEST(CatalogWriter, AModeThatNeedNotChangeNeverFailsTheSave) {
    Save s;
    s.load("a.cat", kThree);
    // umask can only be read by setting it, so it is set and at once restored; the file then gets
    // the mode a new file would get.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_EQ(::chmod(s.current.c_str(), 0666 & ~mask), 0);
    s.markDeleted(0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The filter allows every call on other architectures; on x86_64, fchmod jumps two places and
    // fchmodat one, both to the rule that returns EOPNOTSUPP.
    if (child == 0) {
        // fchmod and fchmodat fail with EOPNOTSUPP from here on.
        struct sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchmod, 2, 0),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchmodat, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)),
        };
        struct sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
        // No-new-privileges is set first, as the kernel requires before a filter can be installed
        // without admin rights.
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            ::_exit(100);
        ::_exit(s.save(s.current) ? 0 : 101);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The save went through: the file no longer holds the old three entries.
    EXPECT_NE(readFile(s.current), kThree);
}

// A link that leads nowhere is not written through (as cp refuses): the file it names may
// live on a disk that is not there.
TEST(CatalogWriter, ADanglingLinkIsNotWrittenThrough) {
    Save s;
    s.load("a.cat", kThree);
    const std::string link = s.dir.file("out.cat");
    std::filesystem::create_symlink(s.dir.file("gone/out.cat"), link);
    std::filesystem::create_symlink(s.dir.file("missing.cat"), s.dir.file("out2.cat"));
    for (const std::string& target : {link, s.dir.file("out2.cat")}) {
        EXPECT_FALSE(s.save(target));
        EXPECT_EQ(s.captions().back(), "#735");
        EXPECT_NE(s.lastBox().find(target), std::string::npos) << s.lastBox();
    }
    // Nothing was created at the place the second link points to.
    EXPECT_FALSE(std::filesystem::exists(s.dir.file("missing.cat")));
    EXPECT_FALSE(anyTemporary(s.dir.path()));
}

// A catalog reached through a link is backed up beside the file the link leads to, under
// that file's name: the link's own directory may be read-only, and nothing is written there.
TEST(CatalogWriter, TheBackupOfALinkedCatalogLiesBesideItsFile) {
    Save s;
    std::filesystem::create_directories(s.dir.file("real"));
    std::filesystem::create_directories(s.dir.file("links"));
    s.load("real/forum.cat", kThree);
    const std::string link = s.dir.file("links/mine.cat");
    std::filesystem::create_symlink("../real/forum.cat", link);
    s.current = link;
    s.markDeleted(0);
    ASSERT_TRUE(s.save(link)) << s.lastBox();
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(filesIn(s.dir.file("links")), std::vector<std::string>{"mine.cat"});
    EXPECT_EQ(filesIn(s.dir.file("real")), (std::vector<std::string>{"forum.cat", "forum.~at"}));
    EXPECT_EQ(readFile(s.dir.file("real/forum.~at")), kThree);
}

// The 254-character name has no extension, so the backup name adds one to it and goes past the
// 255-byte limit on a name; the target keeps its bytes.
TEST(CatalogWriter, ANameTooLongForItsBackupAndALinkLoopSayWhatIsWrong) {
    Save s;
    s.load("a.cat", kThree);
    s.markDeleted(0);
    const std::string longName = s.dir.write(std::string(254, 'n'), "previous");
    EXPECT_FALSE(s.save(longName));
    EXPECT_EQ(s.captions().back(), "#743");
    EXPECT_NE(s.lastBox().find("too long"), std::string::npos) << s.lastBox();
    EXPECT_EQ(readFile(longName), "previous");

    // A link to itself gives #745 and stays a link.
    const std::string loop = s.dir.file("loop.cat");
    std::filesystem::create_symlink("loop.cat", loop);
    EXPECT_FALSE(s.save(loop));
    EXPECT_EQ(s.captions().back(), "#745");
    EXPECT_NE(s.lastBox().find("symbolic links"), std::string::npos) << s.lastBox();
    EXPECT_TRUE(std::filesystem::is_symlink(loop));
    EXPECT_FALSE(anyTemporary(s.dir.path()));
}

// ---- Round trips ------------------------------------------------------------------------

struct Fields {
    std::vector<std::string> lines;
    int lib, session, hasLib, seq;
    bool operator==(const Fields&) const = default;
};

std::vector<Fields> fieldsOf(Catalog& c) {
    std::vector<Fields> out;
    for (std::int32_t i = 0; i < c.entries.count(); ++i) {
        TCatObject* e = c.entries.at(i);
        if (!e->Parsed) e->Parse();
        Fields f{{}, e->LibNo, e->SessionNo, e->HasLibField, e->SeqNo};
        for (int k = 1; k <= 7; ++k) {
            std::string line = e->Lines[k] ? e->Lines[k] : "<none>";
            // The description's trailing line ends are the writer's to normalise.
            if (k == 7)
                while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
                    line.pop_back();
            f.lines.push_back(line);
        }
        out.push_back(f);
    }
    return out;
}

// Entries without a "Lib:" field take their library from the "LIB n" lines.
std::string tapcisMixed() {
    std::string t = "LIB 3\r\n!LONG!\r\n\r\n";
    t += test::entryText("1,1", "A.ZIP", 3) + test::entryText("1,2", "B.ZIP", 4);
    t += "LIB 3 !\b\r\n\r\nLIB 7\r\n\r\n";
    t +=
        test::entryText("2,1", "C.ZIP", -1) + "LIB 8\r\n\r\n" + test::entryText("2,2", "D.ZIP", -1);
    t += test::entryText("2,3", "E.ZIP", -1, 300) + "LIB 8 !\b\r\n\r\n";
    return t;
}

// Three WinCIS captures, with one entry that has no "Lib:" field.
std::string wincis() {
    std::string t = "<Capture one>\r\n";
    t += test::entryText("1,1", "A.ZIP", 3) + test::entryText("1,2", "B.ZIP", -1);
    t += "<Capture two>\r\n" + test::entryText("2,1", "C.ZIP", 5);
    t += "<Capture three>\r\n" + test::entryText("3,1", "D.ZIP", 6, 200);
    return t;
}

// 2100 entries in three captures of 700 each.
std::string wincisBig() {
    std::string t;
    int n = 0;
    for (int s = 0; s < 3; ++s) {
        t += "<Capture " + std::to_string(s) + ">\r\n";
        for (int k = 0; k < 700; ++k) t += test::entryRecord(n++, 1 + k % 5, 1 + k % 4);
    }
    return t;
}

struct RoundTripCase {
    const char* name;
    bool tapcis;
    std::string (*text)();
};

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

// The first save must keep every field, the session counter and a clean read; saving those saved
// bytes again must give the same bytes.
TEST_P(RoundTrip, GivesTheSameEntriesAndThenTheSameBytes) {
    const RoundTripCase& c = GetParam();
    Save s;
    s.load("a.cat", c.text(), c.tapcis);
    // Nothing is deleted, so the catalog is unchanged and the save first asks; Yes lets it write.
    s.host.answerNext(kIdYes);
    ASSERT_TRUE(s.save(s.current));

    ReadRun again;
    ASSERT_TRUE(again.read(s.current, c.tapcis));
    EXPECT_EQ(again.corruption, 0);
    EXPECT_EQ(again.state.SessionCounter, s.read.state.SessionCounter);
    const std::vector<Fields> before = fieldsOf(s.read.state);
    const std::vector<Fields> after = fieldsOf(again.state);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]) << "entry " << i;

    const std::string first = readFile(s.current);
    Save second;
    second.load("a.cat", first, c.tapcis);
    second.host.answerNext(kIdYes);
    // The second Save loads the first save's bytes into a fresh directory and saves them the same
    // way.
    ASSERT_TRUE(second.save(second.current));
    EXPECT_EQ(readFile(second.current), first);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogs, RoundTrip,
    testing::Values(RoundTripCase{"TapCisSessionsAndLibraries", true, tapcisMixed},
                    RoundTripCase{"TapCisSeveralChunks", true,
                                  [] {
                                      return test::tapcisCatalog({800, 1, 900});
                                  }},
                    RoundTripCase{"WinCisSessions", false, wincis},
                    RoundTripCase{"WinCisSeveralChunks", false, wincisBig}),
    [](const testing::TestParamInfo<RoundTripCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace shelvo
