#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace shelvo::test {

// Builders of catalog text for tests.

// Ordinary lines that fill exactly length bytes (at least 2), ignored before the first entry.
inline std::string padding(std::size_t length) {
    std::string pad;
    const std::string line = std::string(68, '.') + "\r\n";
    while (length - pad.size() > line.size() + 2) pad += line;
    pad += std::string(length - pad.size() - 2, '-') + "\r\n";
    return pad;
}

// One CompuServe long-listing record with CR LF line ends and a blank line after it.
// The description is padded with words to descLength characters when that is larger.
inline std::string entryText(const std::string& user, const std::string& name, int lib,
                             std::size_t descLength = 0, const std::string& desc = "A file.") {
    std::string d = desc;
    while (d.size() < descLength) d += d.size() % 60 == 59 ? "\r\n" : "x";
    std::string t = "[" + user + "]";
    if (lib >= 0) t += "  Lib: " + std::to_string(lib);
    t += "\r\n" + name + "/Bin  Bytes: 1024, Count: 7, 05-Mar-93\r\n\r\n";
    t += "   Title   : The " + name + " file\r\n";
    t += "   Keywords: TEST FILE\r\n\r\n";
    t += d + "\r\n\r\n";
    return t;
}

// The builders number their entries: entry n has the id "[70000+n,1]" (entry 3 is
// "[70003,1]"), the file Fn.ZIP, "Title n" and "Keywords: kn". entryId gives the id line's
// start and entryNumber reads n back from an entry's text.
inline std::string entryId(int n) { return "[" + std::to_string(70000 + n) + ",1]"; }
inline int entryNumber(std::string_view entryText) {
    return std::stoi(std::string(entryText.substr(1, entryText.find(',') - 1))) - 70000;
}

// One long-listing record with CR LF line ends: id, file line, blank, title, keywords,
// blank, description lines, blank.
inline std::string entryRecord(int n, int lib = 1, int descLines = 1) {
    std::string text = entryId(n) + " Lib: " + std::to_string(lib) + "\r\n";
    text += "F" + std::to_string(n) + ".ZIP/Bin  Bytes: 1000, Count: 5, 01-Feb-93\r\n\r\n";
    text += "Title " + std::to_string(n) + "\r\nKeywords: k" + std::to_string(n) + "\r\n\r\n";
    for (int k = 0; k < descLines; ++k) text += "Description " + std::to_string(n) + "\r\n";
    return text + "\r\n";
}

// A TapCIS catalog of captures; sizes[i] entries in capture i, numbered from first.
// Every capture ends with its closing "LIB n !" line, so capture i gets session number i.
inline std::string tapcisCatalog(const std::vector<int>& sizes, int first = 1) {
    std::string text;
    int n = first;
    for (int size : sizes) {
        text += "LIB 1\r\n!LONG!\r\n\r\n";
        for (int k = 0; k < size; ++k) text += entryRecord(n++);
        text += "LIB 1 !\b\r\n";
    }
    return text + "\r\n";
}

}  // namespace shelvo::test
