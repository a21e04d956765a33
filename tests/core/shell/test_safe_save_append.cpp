#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
            ASSERT_TRUE(save.PrepareSafeSave(target, ".dow"));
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
    ASSERT_TRUE(save.PrepareSafeSave(dir.file("x.dow"), ".dow"));
    ASSERT_EQ(save.write("new\r\n", 5), 0);
    ASSERT_TRUE(save.CommitSafeSave(SafeSaveMode::Append));
    EXPECT_EQ(readFile(dir.file("x.dow")), "old\r\nnew\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.~ow")));
}

}  // namespace
}  // namespace shelvo
