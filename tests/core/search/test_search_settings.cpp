/*
 * Tests reading and writing search settings through a profile file: the defaults when the file has
 * no section, how each stored key is read back, and the order in which a written [Search] section
 * lists its keys. Up and Down are stored together as a single Direction key. A write keeps the
 * other sections of the file and can be read straight back from the same ProfileFile.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "search/SearchSettings.h"
#include "shell/settings/ProfileFile.h"

namespace shelvo {
namespace {

using test::TempDir;

TEST(SearchSettingsFile, DefaultsWithoutASection) {
    TempDir dir;
    SearchSettings s = ReadSearchSettings(ProfileFile(dir.file("none.ini")));
    EXPECT_EQ(s.SearchString, "");
    // Every flag but Up defaults to 1, so Down and Up start out as opposites.
    for (int flag : {s.ID, s.File, s.Title, s.Keys, s.Description, s.Down, s.Case, s.Highlight}) {
        EXPECT_EQ(flag, 1);
    }
    EXPECT_EQ(s.Up, 0);
}

TEST(SearchSettingsFile, ValuesAsReadAndAnyDirectionButOneIsUp) {
    TempDir dir;
    const struct {
        const char* direction;
        int down;
    } cases[] = {{"1", 1}, {"0", 0}, {"2", 0}, {"x", 0}, {"01", 1}};
    for (const auto& c : cases) {
        // The section and key names are lower case here, while the writer uses "[Search]" and
        // "SearchString", so the reader must match names regardless of case.
        std::string path = dir.write(
            "s.ini", std::string("[search]\r\nsearchstring=") + std::string(40, 'q') +
                         "\r\nID=0\r\nFile=7\r\nCase=0\r\nHighlight=5\r\nDirection=" + c.direction +
                         "\r\n");
        SearchSettings s = ReadSearchSettings(ProfileFile(path));
        // The 40-character value comes back cut to 31 characters.
        EXPECT_EQ(s.SearchString, std::string(31, 'q'));
        EXPECT_EQ(s.ID, 0);
        EXPECT_EQ(s.File, 7);
        // Title is missing from the file and keeps its default. File=7 and Highlight=5 are kept as
        // read rather than forced to 0 or 1.
        EXPECT_EQ(s.Title, 1);
        EXPECT_EQ(s.Case, 0);
        EXPECT_EQ(s.Highlight, 5);
        EXPECT_EQ(s.Down, c.down) << c.direction;
        EXPECT_EQ(s.Up, 1 - c.down) << c.direction;
    }
}

TEST(SearchSettingsFile, WrittenInItsOrderAndReadBack) {
    TempDir dir;
    // An unrelated section that is already in the file must survive the write.
    std::string path = dir.write("s.ini", "[Other]\r\nkeep=1\r\n");
    ProfileFile file(path);
    SearchSettings s;
    s.SearchString = "PKZIP";
    s.ID = 0;
    s.Keys = 0;
    s.Up = 1;
    s.Down = 0;
    s.Case = 0;
    ASSERT_TRUE(WriteSearchSettings(file, s));
    std::string text = test::readFile(path);
    EXPECT_NE(text.find("[Other]"), std::string::npos);
    // Up=1 with Down=0 is written as Direction=0.
    const char* keys[] = {"SearchString=PKZIP", "ID=0",        "File=1", "Title=1",    "Keys=0",
                          "Description=1",      "Direction=0", "Case=0", "Highlight=1"};
    std::size_t at = text.find("[Search]");
    ASSERT_NE(at, std::string::npos);
    for (const char* key : keys) {
        // Each key is searched for from the previous match, so a key written out of order fails
        // the find.
        std::size_t next = text.find(key, at);
        ASSERT_NE(next, std::string::npos) << key;
        at = next;
    }
    SearchSettings back = ReadSearchSettings(file);
    EXPECT_EQ(back.SearchString, "PKZIP");
    EXPECT_EQ(back.ID, 0);
    EXPECT_EQ(back.Keys, 0);
    EXPECT_EQ(back.Up, 1);
    EXPECT_EQ(back.Down, 0);
    EXPECT_EQ(back.Case, 0);

    // Empty string and no line chosen are written without complaint.
    s.SearchString.clear();
    s.ID = s.File = s.Title = s.Keys = s.Description = 0;
    ASSERT_TRUE(WriteSearchSettings(file, s));
    back = ReadSearchSettings(file);
    EXPECT_EQ(back.SearchString, "");
    // With ID, File, Title, Keys and Description all 0, no line counts as chosen.
    EXPECT_FALSE(back.anyLineChosen());
}

}  // namespace
}  // namespace shelvo
