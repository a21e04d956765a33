/*
 * Builds the bytes that go into request files and MSL scripts from loaded texts, and decides which
 * file names and ids may go into them. RequestRecord and MslBlock put the name and id into their
 * output as given, so RequestRefusal is meant to be asked first.
 */
#include "download/RequestRecords.h"

#include <cstring>

#include "shell/text/Messages.h"
#include "shell/text/TextIds.h"

namespace shelvo {

namespace {

constexpr const char* kCrLf = "\r\n";
// The request texts are used up to this many characters.
constexpr std::size_t kRequestTextLength = 49;

// The test for '\0' is needed because strchr also finds the string's own terminator, so a NUL byte
// would otherwise pass as allowed punctuation.
bool allowed(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    // DOS file-name punctuation without "^" and "&", and what an id is made of.
    return c != '\0' && std::strchr("!#$%'()-@_`{}~.[],:", c) != nullptr;
}

// Names a refused character for the message: a tab (9) gives "the control character 9", while a
// byte of 0x80 or above is shown in quotes as it is.
std::string describe(char c) {
    if (c == '\r') return "a carriage return";
    if (c == '\n') return "a line feed";
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return "the control character " + std::to_string(byte);
    return std::string("\"") + c + "\"";
}

std::string requestText(int id) {
    std::string text = LoadText(id);
    if (text.size() > kRequestTextLength) text.resize(kRequestTextLength);
    return text;
}

// Text id with its one "%i" or "%s" replaced by value.
std::string fillIn(int id, std::string_view value) {
    std::string text = requestText(id);
    std::size_t at = text.find('%');
    // A text without '%', or ending in it, comes back unchanged; otherwise the two characters from
    // '%' on are replaced, so a text "DL %i" with value 3 gives "DL 3".
    if (at == std::string::npos || at + 1 >= text.size()) return text;
    return text.replace(at, 2, value);
}

// The texts of the MSL script from first to last, each with its line end; texts holding
// "FINIS" end a part of the table and are never written.
std::string mslLines(int first, int last) {
    std::string out;
    for (int id = first; id <= last; id += kTxtMslStep) {
        const std::string text = LoadText(id);
        if (text == kMslFinis) continue;
        out += text;
        // No line end after the file-name and local-name texts: MslBlock appends the name, or the
        // path and name, right after them, and the next text continues that same line.
        if (id != kTxtMslFileName && id != kTxtMslLocalName) out += kCrLf;
    }
    return out;
}

}  // namespace

std::string EntryId(const TCatObject& entry) {
    // A missing first line gives an empty id; a first line "ABC/DEF" gives "ABC".
    const char* line = entry.Lines[1] ? entry.Lines[1] : "";
    return std::string(line, std::strcspn(line, " /\t"));
}

std::string RequestRefusal(std::string_view name, std::string_view id) {
    if (name.empty()) return "it names no file";
    for (char c : name) {
        if (!allowed(c)) return "its file name holds " + describe(c);
    }
    for (char c : id) {
        if (!allowed(c)) return "its uploader's id holds " + describe(c);
    }
    return {};
}

std::string RequestRecord(int libNo, std::string_view name, std::string_view id, bool tapcis) {
    const std::string library = fillIn(kTxtRequestLibLine, std::to_string(libNo));
    const std::string browse = fillIn(kTxtRequestBrowseLine, name) + std::string(id);
    const std::string download = requestText(kTxtRequestDownload);
    // TapCIS takes the three lines as they are; for WinCIS each becomes a SEND ending in "^M", and
    // all but the last SEND are followed by a WAIT.
    if (tapcis) return library + kCrLf + browse + kCrLf + download + kCrLf;
    std::string out;
    out += "SEND " + library + "^M" + kCrLf;
    out += std::string("WAIT !") + kCrLf;
    out += "SEND " + browse + "^M" + kCrLf;
    out += std::string("WAIT tion !") + kCrLf;
    out += "SEND " + download + "^M" + kCrLf;
    out += std::string("WAIT ter:") + kCrLf;
    // The stored copy's name is the WinCIS download-path variable followed directly by the file
    // name.
    out += "SEND &DOWNLOADPATH" + std::string(name) + "^M" + kCrLf;
    out += std::string("WAIT tion !") + kCrLf;
    out += std::string("SEND ^M") + kCrLf;
    return out;
}

std::string MslHeader() { return mslLines(kTxtMslHeaderFirst, kTxtMslHeaderLast); }

std::string MslBlock(std::string_view name, std::string_view downloadPath) {
    std::string out = mslLines(kTxtMslBlockFirst, kTxtMslFileName);
    out += name;
    out += mslLines(kTxtMslFileNameEnd, kTxtMslLocalName);
    out += downloadPath;
    out += name;
    out += mslLines(kTxtMslLocalNameEnd, kTxtMslBlockLast);
    return out;
}

std::string MslLogoff() { return std::string(LoadText(kTxtMslLogoff)) + kCrLf; }

}  // namespace shelvo
