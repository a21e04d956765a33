#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FakeHost.h"
#include "FaultFileSystem.h"
#include "TempDir.h"
#include "shell/platform/SafeSave.h"

namespace shelvo {
namespace {

using test::readFile;
using test::TempDir;

// The appending mode copies in pieces of 99 bytes until a piece is shorter: previous files
// and new texts on either side of that size come out whole and in order.
TEST(SafeSaveAppendTest, PreviousTextAndNewTextWholeAtEveryPieceBoundary) {
    for (std::size_t before : {0u, 1u, 98u, 99u, 100u, 198u, 1000u}) {
        for (std::size_t added : {1u, 99u, 297u}) {
            SCOPED_TRACE(std::to_string(before) + " + " + std::to_string(added));
            TempDir dir;
            FakeHost host;
            MessageReporter reporter(host);
            FaultFileSystem fs;
            std::string old(before, 'o');
            for (std::size_t i = 0; i < before; ++i) old[i] = static_cast<char>('a' + i % 26);
            const std::string target = dir.file("x.dow");
            if (before > 0) dir.write("x.dow", old);
            std::string text(added, 'n');
            text.back() = '!';
            SafeSave save(fs, reporter, true);
            ASSERT_TRUE(save.PrepareAppend(target, ".dow"));
            ASSERT_EQ(save.write(text.data(), text.size()), 0);
            ASSERT_TRUE(save.CommitSafeSave(SafeSaveMode::Append));
            EXPECT_EQ(readFile(target), old + text);
            EXPECT_EQ(std::filesystem::exists(dir.file("x.~ow")), before > 0)
                << "a backup of a non-empty previous file only";
            if (before > 0) {
                EXPECT_EQ(readFile(dir.file("x.~ow")), old);
            }
            EXPECT_TRUE(host.boxes.empty());
        }
    }
}

TEST(SafeSaveAppendTest, WithoutRetainedBackupsNoBackupRemains) {
    TempDir dir;
    FakeHost host;
    MessageReporter reporter(host);
    FaultFileSystem fs;
    dir.write("x.dow", "old\r\n");
    dir.write("x.~ow", "an older backup");
    SafeSave save(fs, reporter, false);
    ASSERT_TRUE(save.PrepareAppend(dir.file("x.dow"), ".dow"));
    ASSERT_EQ(save.write("new\r\n", 5), 0);
    ASSERT_TRUE(save.CommitSafeSave(SafeSaveMode::Append));
    EXPECT_EQ(readFile(dir.file("x.dow")), "old\r\nnew\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.~ow")));
}

// Two writers create a missing request file at once: the second runs whole while the first
// writes its new file. Every writer that says it is done has its records in the file.
TEST(SafeSaveAppendTest, TwoWritersCreatingTheFileAtOnceKeepEachOthersRecords) {
    class SecondWriterAtWrite : public FaultFileSystem {
    public:
        std::function<void()> atFirstWrite;
        int write(Handle h, const void* buf, std::size_t size) override {
            if (atFirstWrite) std::exchange(atFirstWrite, nullptr)();
            return FaultFileSystem::write(h, buf, size);
        }
    };
    for (const bool retain : {false, true}) {
        SCOPED_TRACE(retain);
        TempDir dir;
        FakeHost host;
        MessageReporter reporter(host);
        SecondWriterAtWrite fs;
        const std::string target = dir.file("x.dow");
        bool secondDone = false;
        fs.atFirstWrite = [&] {
            SafeSave second(realFileSystem(), reporter, retain);
            secondDone = second.PrepareAppend(target, ".dow") && second.write("B\r\n", 3) == 0 &&
                         second.CommitSafeSave(SafeSaveMode::Append);
        };
        SafeSave first(fs, reporter, retain);
        ASSERT_TRUE(first.PrepareAppend(target, ".dow"));
        ASSERT_EQ(first.write("A\r\n", 3), 0);
        const bool firstDone = first.CommitSafeSave(SafeSaveMode::Append);
        ASSERT_TRUE(firstDone || secondDone);
        const std::string text = readFile(target);
        EXPECT_EQ(text.find("A\r\n") != std::string::npos, firstDone) << text;
        EXPECT_EQ(text.find("B\r\n") != std::string::npos, secondDone) << text;
    }
}

// A writer refused or failing leaves no file of records behind: the records are still the
// marks of the entries, and a file of them that nobody knows of would only pile up.
TEST(SafeSaveAppendTest, ARefusedOrFailedWriterLeavesNoFileOfRecords) {
    const std::function<void(FaultFileSystem&)> faults[] = {
        [](FaultFileSystem& fs) { fs.failNth(FaultFileSystem::Op::Hold, 1, 32); },
        [](FaultFileSystem& fs) { fs.failFrom(FaultFileSystem::Op::Write, 1, 39); },
        [](FaultFileSystem& fs) { fs.failNth(FaultFileSystem::Op::Rename, 1, 5); },
    };
    for (const auto& fault : faults) {
        for (const bool existing : {false, true}) {
            // A writer refused a hold on a file it has just created leaves it (empty) to the
            // holder, who is about to write into it.
            if (!existing && &fault == &faults[0]) continue;
            TempDir dir;
            FakeHost host;
            MessageReporter reporter(host);
            FaultFileSystem fs;
            if (existing) dir.write("x.dow", "old\r\n");
            SafeSave save(fs, reporter, false);
            ASSERT_TRUE(save.PrepareAppend(dir.file("x.dow"), ".dow"));
            ASSERT_EQ(save.write("new\r\n", 5), 0);
            fault(fs);
            EXPECT_FALSE(save.CommitSafeSave(SafeSaveMode::Append));
            ASSERT_EQ(host.boxes.size(), 1u);
            // The message names the request file, never a temporary file.
            EXPECT_NE(host.boxes[0].text.find(dir.file("x.dow")), std::string::npos)
                << host.boxes[0].text;
            std::vector<std::string> left;
            for (const auto& e : std::filesystem::directory_iterator(dir.path()))
                left.push_back(e.path().filename().string());
            EXPECT_EQ(left,
                      existing ? std::vector<std::string>{"x.dow"} : std::vector<std::string>{});
            if (existing) {
                EXPECT_EQ(readFile(dir.file("x.dow")), "old\r\n");
            }
        }
    }
}

// A full disk while the new request file is written is #715 on the request file; a request
// file of one's own that may not be written is #5 on it.
TEST(SafeSaveAppendTest, AFullDiskAndAReadOnlyRequestFileSayWhatIsWrongWithWhichFile) {
    TempDir dir;
    const std::string target = dir.write("x.dow", "old\r\n");
    struct Case {
        std::function<void(FaultFileSystem&)> fault;
        bool atPrepare;
        std::string code;
    };
    const Case cases[] = {
        {[](FaultFileSystem& fs) { fs.failFrom(FaultFileSystem::Op::Write, 1, 39); }, false,
         "#715"},
        {[](FaultFileSystem& fs) { fs.shortWriteNth(1); }, false, "#715"},
        {[](FaultFileSystem& fs) { fs.failNth(FaultFileSystem::Op::Writable, 1, 5); }, true, "#5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        FakeHost host;
        MessageReporter reporter(host);
        FaultFileSystem fs;
        SafeSave save(fs, reporter, false);
        c.fault(fs);
        const bool prepared = save.PrepareAppend(target, ".dow");
        EXPECT_EQ(prepared, !c.atPrepare);
        if (prepared) {
            ASSERT_EQ(save.write("new\r\n", 5), 0);
            EXPECT_FALSE(save.CommitSafeSave(SafeSaveMode::Append));
        }
        EXPECT_EQ(host.codes(), std::vector<std::string>{c.code});
        ASSERT_FALSE(host.boxes.empty());
        EXPECT_NE(host.boxes[0].text.find(target), std::string::npos) << host.boxes[0].text;
        EXPECT_EQ(host.boxes[0].text.find("SHLV"), std::string::npos) << host.boxes[0].text;
        EXPECT_EQ(readFile(target), "old\r\n");
    }
}

}  // namespace
}  // namespace shelvo
