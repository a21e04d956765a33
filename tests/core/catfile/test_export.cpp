#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catfile/CatalogExport.h"

namespace shelvo {
namespace {

TEST(ExportTextTest, JsonStringEscapesControlsAndConvertsWindows1252) {
    struct Case {
        std::string bytes;
        std::string json;
    };
    const Case cases[] = {
        {"plain text", "\"plain text\""},
        {"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\""},
        {"a\r\nb\tc\bd\fe", "\"a\\r\\nb\\tc\\bd\\fe\""},
        {std::string("\0\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001F\\u007F\""},
        {"\x80 \x85 \x99", "\"\xE2\x82\xAC \xE2\x80\xA6 \xE2\x84\xA2\""},
        {"\x81\x8d\x8f\x90\x9d", "\"\\u0081\\u008D\\u008F\\u0090\\u009D\""},
        {"caf\xe9 \xa0\xff", "\"caf\xC3\xA9 \xC2\xA0\xC3\xBF\""},
        {"", "\"\""},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonString(c.bytes), c.json) << c.bytes;
}

TEST(ExportTextTest, CsvFieldQuotesOnlyWhenNeeded) {
    struct Case {
        std::string bytes;
        std::string csv;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"lf\nonly", "\"lf\nonly\""},
        {"caf\xe9", "caf\xC3\xA9"},
        {"  blanks kept  ", "  blanks kept  "},
    };
    for (const Case& c : cases) EXPECT_EQ(CsvField(c.bytes), c.csv) << c.bytes;
}

}  // namespace
}  // namespace shelvo
