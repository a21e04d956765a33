/*
 * Tests how a section file is found for a catalog and parsed into library names. FindSectionFile
 * looks first in the configured section directory and then beside the catalog, matching the
 * catalog's name up to its first dot, ignoring case. ReadSectionFile stores each line after an
 * exact "Libraries Available:" line as a library number and name in a TLibObjArray, at the slot
 * for that number. The fixture writes myforum.sec into a temporary directory and reads it for a
 * catalog under /store, which the tests never write to, so the file found is always the one in
 * that directory. LibraryName turns a library number into its name or an explanatory note.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CatalogText.h"
#include "FaultFileSystem.h"
#include "ReadRun.h"
#include "TempDir.h"
#include "catfile/SectionFile.h"

namespace shelvo {
namespace {

using test::TempDir;

// Library number and name of every library the array holds, as "n=name".
std::vector<std::string> names(const TLibObjArray& libs) {
    // Walks every index from 0 through upperBound inclusive and skips empty slots, so the result
    // lists the libraries in number order.
    std::vector<std::string> out;
    for (std::int32_t i = 0; i <= libs.upperBound(); ++i) {
        if (const TLibObject* lib = libs.at(i))
            out.push_back(std::to_string(i) + "=" + lib->name());
    }
    return out;
}

class SectionFileTest : public ::testing::Test {
protected:
    bool read(const std::string& secBytes, const std::string& catalog = "/store/myforum.cat") {
        dir.write("myforum.sec", secBytes);
        return ReadSectionFile(libs, realFileSystem(), messages, dir.path(), catalog);
    }

    TempDir dir;
    FakeHost host;
    MessageReporter messages{host};
    TLibObjArray libs;
};

// Blanks before the number are skipped, and the name starts after a single blank: "14  Two Blanks"
// gives " Two Blanks". Two libraries may share the same name.
TEST_F(SectionFileTest, LibraryLinesAfterTheMarkerAreStoredAtTheirNumbers) {
    EXPECT_TRUE(
        read("IBMNET forum\r\nLibraries Available:\r\n 1 General Help\r\n"
             "2 Utilities\r\n  3 General Help\r\n14  Two Blanks\r\n"));
    EXPECT_EQ(names(libs), (std::vector<std::string>{"1=General Help", "2=Utilities",
                                                     "3=General Help", "14= Two Blanks"}));
    EXPECT_TRUE(host.boxes.empty());
}

// The marker counts only as a whole line in exact case with no extra blanks. A lone CR ends a
// line, a lone LF does not, and a last line without a line end is still read.
TEST_F(SectionFileTest, LinesBeforeTheMarkerAndMarkerLookalikesAreIgnored) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"no marker", "1 General\r\n2 Other\r\n", {}},
        {"marker with trailing blank", "Libraries Available: \r\n1 General\r\n", {}},
        {"marker in other case", "libraries available:\r\n1 General\r\n", {}},
        {"marker indented", " Libraries Available:\r\n1 General\r\n", {}},
        {"CR alone ends lines",
         "x\rLibraries Available:\r1 General\r2 Other",
         {"1=General", "2=Other"}},
        {"LF alone does not end a line", "Libraries Available:\n1 General\r\n", {}},
        {"marker as the last line", "Libraries Available:", {}},
        {"lines before marker look like libraries",
         "5 Early\r\nLibraries Available:\r\n6 Late\r\n",
         {"6=Late"}},
    };
    for (const Case& c : cases) {
        // flush empties the array between cases, because a read that stores nothing leaves earlier
        // names in place.
        libs.flush();
        EXPECT_TRUE(read(c.bytes)) << c.what;
        EXPECT_EQ(names(libs), c.expected) << c.what;
    }
}

// The first token is read as the number and the remainder as the name. "General Help" has no
// number, so it gives library 0 named "Help". 32767 is the highest number stored; 32768 and larger
// are skipped, as is a number with no name.
TEST_F(SectionFileTest, OddLibraryLines) {
    struct Case {
        const char* what;
        std::string line;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"token that is no number counts as library 0", "General Help", {"0=Help"}},
        {"negative number is no number", "-3 Minus", {"0=Minus"}},
        {"digits then letters", "7b Seven", {"7=Seven"}},
        {"highest library number", "32767 Top", {"32767=Top"}},
        {"number beyond the array's reach is skipped", "32768 Beyond", {}},
        {"huge number is skipped", "99999999999999999999 Huge", {}},
        {"number without a name is skipped", "5", {}},
        {"number and blank without a name is skipped", "5 ", {}},
        {"blank line is skipped", "   ", {}},
        {"name keeps its inner and trailing blanks", "4 Some  Name  ", {"4=Some  Name  "}},
        {"name keeps high bytes as read", "8 Caf\x82 \x9a", {"8=Caf\x82 \x9a"}},
    };
    for (const Case& c : cases) {
        libs.flush();
        EXPECT_TRUE(read("Libraries Available:\r\n" + c.line + "\r\n")) << c.what;
        EXPECT_EQ(names(libs), c.expected) << c.what;
    }
}

// The array grows to hold slot 30, leaving 22 through 29 empty. A later line for library 3
// replaces the earlier name.
TEST_F(SectionFileTest, LibraryThirtyEnlargesTheArrayAndARepeatedNumberReplaces) {
    EXPECT_TRUE(read("Libraries Available:\r\n3 First\r\n30 Thirty\r\n3 Second\r\n"));
    EXPECT_EQ(names(libs), (std::vector<std::string>{"3=Second", "30=Thirty"}));
    EXPECT_GE(libs.upperBound(), 30);
    for (int i = 22; i < 30; ++i) EXPECT_EQ(libs.at(i), nullptr) << i;
}

// 2000 bytes are read normally. A 2001-byte file still returns true but stores nothing and clears
// nothing: 9=Nine remains from the previous read until flush.
TEST_F(SectionFileTest, ExactlyTwoThousandBytesAreReadOneMoreGivesNoNames) {
    std::string body = "Libraries Available:\r\n9 Nine\r\n";
    std::string padded = body + std::string(2000 - body.size(), 'p');
    ASSERT_EQ(padded.size(), 2000u);
    EXPECT_TRUE(read(padded));
    EXPECT_EQ(names(libs), (std::vector<std::string>{"9=Nine"}));

    // The larger file counts as read but stores nothing: the names held before stay.
    EXPECT_TRUE(read(padded + "p"));
    EXPECT_EQ(names(libs), (std::vector<std::string>{"9=Nine"}));
    libs.flush();
    EXPECT_TRUE(read(padded + "p"));
    EXPECT_TRUE(libs.isEmpty());
}

TEST_F(SectionFileTest, AZeroByteEndsTheData) {
    using namespace std::string_literals;
    EXPECT_TRUE(read("Libraries Available:\r\n1 One\r\n2 T\0wo\r\n3 Three\r\n"s));
    EXPECT_EQ(names(libs), (std::vector<std::string>{"1=One", "2=T"}));
}

// "my.forum.cat" maps to "my.sec", backslashes separate the catalog's directories, and a trailing
// slash on the section directory is accepted. The path returned uses the file's real case on disk.
TEST_F(SectionFileTest, FileIsFoundWithoutRegardToCaseFromTheNameUpToItsFirstDot) {
    dir.write("IBMNET.SEC", "Libraries Available:\r\n1 Upper\r\n");
    EXPECT_TRUE(ReadSectionFile(libs, realFileSystem(), messages, dir.path(), "/store/ibmnet.cat"));
    EXPECT_EQ(names(libs), (std::vector<std::string>{"1=Upper"}));

    libs.flush();
    dir.write("my.sec", "Libraries Available:\r\n2 Dotted\r\n");
    EXPECT_TRUE(ReadSectionFile(libs, realFileSystem(), messages, dir.path() + "/",
                                "c:\\tapcis\\store\\my.forum.cat"));
    EXPECT_EQ(names(libs), (std::vector<std::string>{"2=Dotted"}));
    EXPECT_EQ(FindSectionFile(realFileSystem(), dir.path(), "x/IbmNet.Cat"),
              dir.file("IBMNET.SEC"));
}

// An empty expected string means ReadSectionFile must return false. When a file exists in both
// places, the configured directory is used.
TEST_F(SectionFileTest, FileBesideTheCatalogServesWhenTheSectionDirectoryHasNone) {
    TempDir store;
    const std::string catalog = store.file("ibmnet.cat");
    struct Case {
        const char* what;
        bool inSectionDir;
        bool besideCatalog;
        const char* expected;  // the library name read, or "" for none
    };
    const Case cases[] = {
        {"only the configured directory", true, false, "Configured"},
        {"only beside the catalog", false, true, "Beside"},
        {"both: the configured one wins", true, true, "Configured"},
        {"neither", false, false, ""},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir.file("ibmnet.sec"));
        std::filesystem::remove(store.file("IBMNET.SEC"));
        if (c.inSectionDir) dir.write("ibmnet.sec", "Libraries Available:\r\n1 Configured\r\n");
        if (c.besideCatalog) store.write("IBMNET.SEC", "Libraries Available:\r\n1 Beside\r\n");
        libs.flush();
        const bool read = ReadSectionFile(libs, realFileSystem(), messages, dir.path(), catalog);
        EXPECT_EQ(read, *c.expected != '\0') << c.what;
        if (*c.expected) {
            EXPECT_EQ(names(libs), (std::vector<std::string>{std::string("1=") + c.expected}))
                << c.what;
        }
    }
    // A missing section directory is no obstacle either.
    store.write("IBMNET.SEC", "Libraries Available:\r\n1 Beside\r\n");
    EXPECT_EQ(FindSectionFile(realFileSystem(), dir.path() + "/missing", catalog),
              store.file("IBMNET.SEC"));
}

// An empty section directory means beside the catalog, never the current directory, which
// may hold another forum's section file of the same name.
TEST_F(SectionFileTest, AnEmptySectionDirectoryMeansBesideTheCatalog) {
    // The current directory is switched to one that holds an ibmnet.sec, so the first lookup would
    // find it if an empty directory meant the current one. The checks use EXPECT rather than
    // ASSERT, so the current directory is always restored at the end.
    test::TempDir store;
    dir.write("ibmnet.sec", "Libraries Available:\r\n1 Current directory\r\n");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const std::string catalog = store.file("ibmnet.cat");
    EXPECT_EQ(FindSectionFile(realFileSystem(), "", catalog), "") << "none beside the catalog";
    store.write("IBMNET.SEC", "Libraries Available:\r\n1 Beside\r\n");
    EXPECT_EQ(FindSectionFile(realFileSystem(), "", catalog), store.file("IBMNET.SEC"));
    // The relative name "ibmnet.sec" comes back as is, because that catalog has no directory part.
    EXPECT_EQ(FindSectionFile(realFileSystem(), "", "ibmnet.cat"), "ibmnet.sec")
        << "a catalog named without a directory lies in the current one";
    std::filesystem::current_path(before);
}

// A missing file, a missing directory and a failed read all return false. The failed read stores
// nothing, still closes the file once, and shows no message box.
TEST_F(SectionFileTest, MissingOrUnreadableFileGivesNone) {
    EXPECT_FALSE(ReadSectionFile(libs, realFileSystem(), messages, dir.path(), "absent.cat"));
    EXPECT_FALSE(
        ReadSectionFile(libs, realFileSystem(), messages, dir.path() + "/nodir", "myforum.cat"));

    dir.write("myforum.sec", "Libraries Available:\r\n1 One\r\n");
    FaultFileSystem fs;
    fs.failNth(FaultFileSystem::Op::Read, 1, 30);
    EXPECT_FALSE(ReadSectionFile(libs, fs, messages, dir.path(), "myforum.cat"));
    EXPECT_TRUE(libs.isEmpty());
    EXPECT_EQ(fs.calls(FaultFileSystem::Op::Close), 1) << "the file is closed after a failure";
    EXPECT_TRUE(host.boxes.empty());
}

// With no entries the result is empty. With entries but no library names, it reports that the
// section file is missing. A number that has no slot, including -1 and 100000, reports that the
// name was not found.
TEST(LibraryNameTest, GivesNameOrTheNoteThatExplainsWhyNot) {
    Catalog state;
    EXPECT_EQ(LibraryName(state, 3), "") << "no entries";
    state.entries.add(new TCatObject(new char[1]{}, 3, 0, true, 0));
    EXPECT_EQ(LibraryName(state, 3), "  Section file missing");
    state.libraries.addAt(new TLibObject("Utilities"), 3);
    EXPECT_EQ(LibraryName(state, 3), "Utilities");
    EXPECT_EQ(LibraryName(state, 4), "  Lib name not found");
    EXPECT_EQ(LibraryName(state, -1), "  Lib name not found");
    EXPECT_EQ(LibraryName(state, 100000), "  Lib name not found");
}

}  // namespace
}  // namespace shelvo
