/*
 * Checks the text the download code emits for a request: a record per file in TapCIS or WinCIS
 * form, the reason a name or uploader's id is refused, and the MSL script's header, per-file block
 * and logoff line. Each expectation compares whole strings byte for byte, CR LF included, so any
 * change of spacing or line ending in the generators fails here.
 */
#include <gtest/gtest.h>

#include <string>

#include "download/RequestRecords.h"

namespace shelvo {
namespace {

TEST(RequestRecordTest, TapcisAndWincisRecordsByteForByte) {
    EXPECT_EQ(RequestRecord(3, "abc.zip", "[12345,678]", true),
              "DL 3\r\nBRO/LIB:ALL/LONG abc.zip[12345,678]\r\nDOW /PROTO:B\r\n");
    // With the last argument false, the same request becomes a nine-line SEND/WAIT script, and the
    // file name is joined straight onto the download-path token with no separator.
    EXPECT_EQ(RequestRecord(3, "abc.zip", "[12345,678]", false),
              "SEND DL 3^M\r\n"
              "WAIT !\r\n"
              "SEND BRO/LIB:ALL/LONG abc.zip[12345,678]^M\r\n"
              "WAIT tion !\r\n"
              "SEND DOW /PROTO:B^M\r\n"
              "WAIT ter:\r\n"
              "SEND &DOWNLOADPATHabc.zip^M\r\n"
              "WAIT tion !\r\n"
              "SEND ^M\r\n");
    // An empty id leaves the name alone on its line, and a negative number is written as given,
    // minus sign included.
    EXPECT_EQ(RequestRecord(-1, "x.zip", "", true),
              "DL -1\r\nBRO/LIB:ALL/LONG x.zip\r\nDOW /PROTO:B\r\n");
}

TEST(RequestRecordTest, ScriptSyntaxInANameOrIdIsRefused) {
    struct Case {
        const char* name;
        const char* id;
        const char* reason;  // empty: allowed
    };
    const Case cases[] = {
        {"pkz204g.exe", "[72241,1234]", ""},
        {"a-b_c$!#%'(){}~`@.zip", "[70007,1001]", ""},
        {"4dos50.zip", "", ""},
        {"evil^moff", "[1,1]", "its file name holds \"^\""},
        {"a&password", "[1,1]", "its file name holds \"&\""},
        {"a.zip", "[1,1]^M", "its uploader's id holds \"^\""},
        {"a.zip", "[1,1]\rBYE", "its uploader's id holds a carriage return"},
        {"a\nb", "[1,1]", "its file name holds a line feed"},
        {"a;b", "[1,1]", "its file name holds \";\""},
        {"a\x1b", "[1,1]", "its file name holds the control character 27"},
        {"", "[1,1]", "it names no file"},
    };
    // A refusal names the field that holds the character and which character it is, giving a
    // control character by its code; an empty name is refused on its own, and the name is streamed
    // so a failing row can be told apart.
    for (const Case& c : cases) EXPECT_EQ(RequestRefusal(c.name, c.id), c.reason) << c.name;
}

TEST(MslScriptTest, HeaderBlockAndLogoffFromTheTexts) {
    const std::string header = MslHeader();
    EXPECT_EQ(header.rfind("E A TAPCIS script to automate downloads\r\n", 0), 0u);
    EXPECT_NE(header.find("\r\nS go msl^M\r\n;CompuServe+                MSL-1\r\n"),
              std::string::npos);
    // The last 25 characters are exactly the two closing lines: 17 for ";Enter choice !" with its
    // CR LF, and 8 for "W ce !" with its CR LF.
    EXPECT_EQ(header.substr(header.size() - 25), ";Enter choice !\r\nW ce !\r\n");
    EXPECT_EQ(header.find("FINIS"), std::string::npos);
    std::size_t lines = 0;
    // Counts CR LF pairs, stepping two past each hit so no pair is counted twice; 25 pairs means
    // 25 lines.
    for (std::size_t at = 0; (at = header.find("\r\n", at)) != std::string::npos; at += 2) {
        ++lines;
    }
    EXPECT_EQ(lines, 25u) << "texts 1000 to 1120, one line each";

    // The directory is joined to the file name as given, so its own trailing backslash is what
    // separates them in the S line.
    EXPECT_EQ(MslBlock("abc.zip", "C:\\TAPCIS\\DL\\"),
              ";======================================\r\n"
              "S 4^M\r\n"
              ";\r\n"
              ";File name:\r\n"
              "W ame:\r\n"
              ";       Name of the file in MSL, followed by ^M.\r\n"
              "S abc.zip^M\r\n"
              "; ***************\r\n"
              ";\r\n"
              ";File name for your computer:\r\n"
              "W ter:\r\n"
              ";       Full file name where the downloaded copy\r\n"
              ";       should go, followed by ^M.  Include any path.\r\n"
              "S C:\\TAPCIS\\DL\\abc.zip^M\r\n"
              "; ***************\r\n"
              ";\r\n"
              ";Press <CR> !\r\n"
              "W <CR>\r\n"
              "S ^M\r\n"
              "W ce !\r\n"
              ";======================================\r\n");
    EXPECT_EQ(MslLogoff(), "S off^M\r\n");
}

}  // namespace
}  // namespace shelvo
