#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CatalogText.h"
#include "CliHost.h"
#include "CliOptions.h"
#include "CliRun.h"
#include "ResizingFileSystem.h"
#include "SpecialFiles.h"
#include "TempDir.h"

// shelvo-cli with files that are not what it expects.
namespace shelvo {
namespace {

using test::TempDir;

std::string twoEntries() {
    return "LIB 2\r\n\r\n" + test::entryText("70000,1", "ONE.ZIP", -1) +
           test::entryText("70000,2", "TWO.ZIP", -1) + "LIB 2 !\b\r\n\r\n";
}

// A catalog that shrank while it was read was reported as a clean success.
TEST(CliHostile, InfoSaysACatalogThatShrankIsSuspect) {
    TempDir dir;
    const std::string catalog = dir.write("shrink.cat", twoEntries());
    test::ResizingFileSystem shrunk(1000);
    std::ostringstream out, err;
    CliHost host{err};
    ASSERT_EQ(RunCli({"info", catalog, "--tapcis"}, host, shrunk, out, err), kCliOk) << err.str();
    EXPECT_NE(out.str().find("Suspected corruption: yes\n"), std::string::npos) << out.str();
}

// A device or FIFO named as catalog or as --settings is refused at once, never read (a FIFO
// with no writer would hang the open, a device would never end).
TEST(CliHostile, TheCommandLineToolRefusesDevicesAsCatalogAndAsSettings) {
    TempDir dir;
    const std::string zero = dir.file("zero.cat");
    const std::string fifo = dir.file("settings.fifo");
    ASSERT_TRUE(test::makeSpecial(test::Special::ZeroDevice, zero));
    ASSERT_TRUE(test::makeSpecial(test::Special::Fifo, fifo));
    std::ostringstream out, err;
    CliHost host{err};
    EXPECT_EQ(RunCli({"info", zero, "--tapcis"}, host, realFileSystem(), out, err), kCliFailed);
    EXPECT_EQ(err.str(), "shelvo-cli: " + zero + ": #735 Not a regular file / Left as it is.\n");
    EXPECT_EQ(out.str(), "");

    const std::string catalog = dir.write("ok.cat", twoEntries());
    std::ostringstream out2, err2;
    CliHost host2{err2};
    for (const std::string& settings : {fifo, zero}) {
        EXPECT_EQ(RunCli({"info", catalog, "--settings", settings, "--tapcis"}, host2,
                         realFileSystem(), out2, err2),
                  kCliUsage)
            << settings;
        EXPECT_NE(err2.str().find("shelvo-cli: " + settings + ": #735 Not a regular file"),
                  std::string::npos)
            << err2.str();
    }
    EXPECT_EQ(out2.str(), "");
}

}  // namespace
}  // namespace shelvo
