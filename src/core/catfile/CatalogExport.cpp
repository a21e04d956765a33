/*
 * Turns parsed catalog entries into export rows and into the "info" summary. MakeExportRecord
 * parses an entry if needed and gathers its fields into an ExportRecord. The record points at the
 * entry's lines and the library's name, so it must not outlive them. ExportJsonLine and
 * ExportCsvLine render a record, converting code page 1252 bytes to UTF-8 through JsonString and
 * CsvField. CatalogSummaryBuilder counts entries one add at a time; finish merges those counts
 * with the catalog's library names and session headers, and FormatSummary prints the result
 * through VisibleText.
 */
#include "catfile/CatalogExport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "catfile/SectionFile.h"
#include "model/FileDates.h"
#include "shell/text/CodePage.h"

namespace shelvo {

namespace {

// An absent line becomes an empty string: CSV shows a missing line as an empty field.
std::string text(const char* line) { return line ? std::string(line) : std::string(); }

// An absent line becomes JSON null rather than an empty string, so the two stay distinct.
std::string jsonOrNull(const char* line) { return line ? JsonString(line) : "null"; }

}  // namespace

std::string JsonString(std::string_view bytes) {
    std::string out = "\"";
    for (char ch : bytes) {
        // Each byte is mapped to a code point first, so the escapes below test characters, not raw
        // bytes, and the output is UTF-8.
        const char32_t cp = Cp1252ToUnicode(static_cast<unsigned char>(ch));
        switch (cp) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) {
                    char esc[8];
                    // Four uppercase hex digits; six characters plus the terminator fit in the
                    // 8-byte buffer.
                    std::snprintf(esc, sizeof esc, "\\u%04X", static_cast<unsigned>(cp));
                    out += esc;
                } else {
                    AppendUtf8(out, cp);
                }
        }
    }
    out += '"';
    return out;
}

std::string VisibleText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    auto escape = [&out](unsigned char byte) {
        char esc[8];
        std::snprintf(esc, sizeof esc, "\\x%02x", static_cast<unsigned>(byte));
        out += esc;
    };
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F) {
                escape(c);
            } else if (c == '\\') {
                out += "\\\\";  // else "\\x41" written by a person and an escaped byte look alike
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        char32_t cp = 0;
        // A length of 0 marks invalid UTF-8. Only the lead byte is then escaped and the scan
        // resumes at the next byte, so C3 41 gives "\xc3A".
        const std::size_t length = Utf8SequenceAt(utf8, i, &cp);
        const bool valid = length != 0;
        if (!valid) {
            escape(c);
            ++i;
        } else if (cp < 0xA0) {  // C1 controls: 0xC2 0x80 to 0xC2 0x9F
            // ASCII was handled above, so this is 0x80 to 0x9F. It is escaped as its code point,
            // not its two bytes: C2 85 gives "\x85".
            escape(static_cast<unsigned char>(cp));
            i += length;
        } else {
            out.append(utf8.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string CsvField(std::string_view bytes) {
    const std::string utf8 = Cp1252ToUtf8(bytes);
    // Text without a comma, quote, CR or LF is returned bare; empty input gives an empty field.
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
    std::string out = "\"";
    for (char c : utf8) {
        // Quotes are doubled inside the quoted field: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

ExportRecord MakeExportRecord(const Catalog& state, TCatObject& entry) {
    // Parsing fills FileName, SizeText and the dates read below, which is why the entry is not
    // const.
    if (!entry.Parsed) entry.Parse();
    ExportRecord r;
    r.seqNo = entry.SeqNo;
    r.session = entry.SessionNo;
    r.library = entry.LibNo;
    // A library without a section-file entry leaves libraryName null.
    if (const TLibObject* lib = state.libraries.at(entry.LibNo)) r.libraryName = &lib->name();
    r.hasLibField = entry.HasLibField != 0;
    r.idLine = entry.Lines[1];
    r.fileName = entry.FileName;
    r.sizeText = entry.SizeText;
    r.fileDate = entry.FileDate;
    r.parenDate = entry.ParenDate;
    r.title = entry.Lines[4];
    r.keywords = entry.Lines[5];
    r.keywords2 = entry.Lines[6];
    r.description = entry.Lines[7];
    return r;
}

std::string ExportJsonLine(const ExportRecord& r) {
    std::string out = "{\"seq\":" + std::to_string(r.seqNo);
    out += ",\"session\":" + std::to_string(r.session);
    out += ",\"library\":" + std::to_string(r.library);
    out += ",\"library_name\":" + (r.libraryName ? JsonString(*r.libraryName) : "null");
    out += ",\"has_lib_field\":";
    out += r.hasLibField ? "true" : "false";
    out += ",\"id\":" + jsonOrNull(r.idLine);
    out += ",\"file_name\":" + JsonString(r.fileName);
    out += ",\"size\":" + JsonString(r.sizeText);
    out += ",\"file_date\":" + JsonString(r.fileDate);
    out += ",\"paren_date\":" + JsonString(r.parenDate);
    out += ",\"title\":" + jsonOrNull(r.title);
    out += ",\"keywords\":" + jsonOrNull(r.keywords);
    out += ",\"keywords2\":" + jsonOrNull(r.keywords2);
    out += ",\"description\":" + jsonOrNull(r.description);
    out += "}\n";
    return out;
}

std::string ExportCsvHeader() {
    return "seq,session,library,library_name,has_lib_field,id,file_name,size,file_date,"
           "paren_date,title,keywords,keywords2,description\r\n";
}

std::string ExportCsvLine(const ExportRecord& r) {
    std::string out = std::to_string(r.seqNo) + "," + std::to_string(r.session) + "," +
                      std::to_string(r.library) + ",";
    // With no library name the CSV field is left empty, matching the null in JSON.
    out += (r.libraryName ? CsvField(*r.libraryName) : std::string()) + ",";
    out += r.hasLibField ? "1," : "0,";
    // These fields follow the header's order. Description is written separately so the row ends
    // with CR LF instead of a comma.
    for (const std::string& field :
         {text(r.idLine), r.fileName, r.sizeText, r.fileDate, r.parenDate, text(r.title),
          text(r.keywords), text(r.keywords2)}) {
        out += CsvField(field) + ",";
    }
    out += CsvField(text(r.description)) + "\r\n";
    return out;
}

// Two slots beyond the largest number: slot 0 holds library -1, and library n sits in slot n + 1.
CatalogSummaryBuilder::CatalogSummaryBuilder() : perLibrary_(kMaxLibraryNumber + 2, 0) {}

void CatalogSummaryBuilder::add(const TCatObject& e) {
    ++entries_;
    // An entry with a negative session number still counts as an entry but opens no session.
    if (e.SessionNo >= 0) {
        const auto session = static_cast<std::size_t>(e.SessionNo);
        // The seen-flags grow to the highest session number met: session 5 resizes them to 6.
        if (session >= sessionSeen_.size()) sessionSeen_.resize(session + 1, false);
        if (!sessionSeen_[session]) {
            sessionSeen_[session] = true;
            ++sessions_;
        }
    }
    // Library -1 goes to slot 0 and library 7 to slot 8; a number below -1 is counted in no
    // library.
    if (e.LibNo >= -1) ++perLibrary_[static_cast<std::size_t>(e.LibNo + 1)];
    const char* date = e.ParenDate;
    // A DateRank of 0 means no usable date, so such an entry leaves the range untouched.
    if (const std::int32_t rank = DateRank(date); rank != 0) {
        if (firstRank_ == 0 || rank < firstRank_) {
            firstRank_ = rank;
            // Only the six YYMMDD characters are copied; the seventh byte stays zero from
            // initialisation and ends the string.
            std::memcpy(first_, date, 6);
        }
        if (rank > lastRank_) {
            lastRank_ = rank;
            std::memcpy(last_, date, 6);
        }
    }
}

CatalogSummary CatalogSummaryBuilder::finish(const Catalog& state, bool suspectedCorruption) const {
    CatalogSummary s;
    s.entries = entries_;
    s.sessions = sessions_;
    s.sessionHeaders = state.sessions.count();
    s.suspectedCorruption = suspectedCorruption;
    s.firstDate = first_;
    s.lastDate = last_;
    // Slots are walked upward, so libraries come out by ascending number with -1 first. Only
    // libraries that hold entries are listed.
    for (std::size_t slot = 0; slot < perLibrary_.size(); ++slot) {
        if (perLibrary_[slot] == 0) continue;
        const int number = static_cast<int>(slot) - 1;
        std::string name = LibraryName(state, number);
        // The notes for a missing name start with blanks meant for the status bar.
        const std::size_t firstChar = name.find_first_not_of(' ');
        // A name made only of blanks becomes empty.
        name.erase(0, firstChar == std::string::npos ? name.size() : firstChar);
        s.libraries.push_back({number, name, perLibrary_[slot]});
    }
    return s;
}

std::string FormatSummary(const std::string& fileName, const CatalogSummary& s) {
    // The file name and the library names come from files: shown visibly, so that no byte
    // in them can drive the terminal or pass for a line of this output.
    std::string out = "Catalog: " + VisibleText(fileName) + "\n";
    out += "Entries: " + std::to_string(s.entries) + "\n";
    out += "Sessions: " + std::to_string(s.sessions) + "\n";
    // The line is left out when the catalog has no session headers.
    if (s.sessionHeaders > 0) out += "Session headers: " + std::to_string(s.sessionHeaders) + "\n";
    out += "Libraries: " + std::to_string(s.libraries.size()) + "\n";
    for (const auto& lib : s.libraries) {
        // Library names are code page 1252 bytes, converted to UTF-8 before being made visible.
        out += "  " + std::to_string(lib.number) + "  " + VisibleText(Cp1252ToUtf8(lib.name)) +
               "  (" + std::to_string(lib.entries) +
               (lib.entries == 1 ? " entry)\n" : " entries)\n");
    }
    out += "Suspected corruption: ";
    out += s.suspectedCorruption ? "yes\n" : "no\n";
    // An empty date means no entry had a ranked date.
    out += "First date: " + (s.firstDate.empty() ? std::string("none") : s.firstDate) + "\n";
    out += "Last date: " + (s.lastDate.empty() ? std::string("none") : s.lastDate) + "\n";
    return out;
}

}  // namespace shelvo
