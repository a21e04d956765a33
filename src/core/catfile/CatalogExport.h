#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Catalog.h"
#include "shell/text/CodePage.h"

namespace shelvo {

// UTF-8 text made safe for a terminal: control characters (C0, DEL and C1, which can drive
// a terminal or forge output lines) and bytes that are not valid UTF-8 become "\x" and two
// hexadecimal digits, and a backslash itself becomes "\\", so every "\x" shown is an
// escape; everything else stays as it is.
std::string VisibleText(std::string_view utf8);

// A JSON string literal (quotes included) of the bytes, as UTF-8 with every control
// character escaped.
std::string JsonString(std::string_view bytes);

// One CSV field: UTF-8, quoted (with doubled quotes) when it holds a comma, a quote, CR or LF.
std::string CsvField(std::string_view bytes);

// The fields of one entry as the export writes them; an entry is parsed first if it was not.
// Lines the entry does not have are absent (null in JSON, empty in CSV).
struct ExportRecord {
    std::int32_t seqNo = 0;
    std::int32_t session = 0;
    int library = 0;
    const std::string* libraryName = nullptr;  // null when the section file names none
    bool hasLibField = false;
    const char* idLine = nullptr;
    std::string fileName;
    std::string sizeText;
    std::string fileDate;
    std::string parenDate;
    const char* title = nullptr;
    const char* keywords = nullptr;
    const char* keywords2 = nullptr;
    const char* description = nullptr;
};

ExportRecord MakeExportRecord(const Catalog& catalog, TCatObject& entry);

// One JSON object on one line, ended by "\n".
std::string ExportJsonLine(const ExportRecord& record);
// The CSV header row and one CSV row, each ended by CR LF.
std::string ExportCsvHeader();
std::string ExportCsvLine(const ExportRecord& record);

// What "info" tells about a loaded catalog.
struct CatalogSummary {
    struct Library {
        int number;
        std::string name;  // the name, or why there is none
        std::int32_t entries;
    };
    std::int32_t entries = 0;
    std::int32_t sessions = 0;        // capture sessions that hold entries
    std::int32_t sessionHeaders = 0;  // WinCIS session header lines
    std::vector<Library> libraries;   // the libraries the entries belong to, by number
    bool suspectedCorruption = false;
    // Earliest and latest dates (YYMMDD, ordered by DateRank: 1999 before 2000), empty when
    // none.
    std::string firstDate;
    std::string lastDate;
};

// Gathers a summary one parsed entry at a time: the reader feeds it each entry as it is made
// instead of the whole catalog being walked again afterwards.
class CatalogSummaryBuilder {
public:
    CatalogSummaryBuilder();
    void add(const TCatObject& entry);
    // The summary of the entries added, with the library names and session headers of catalog.
    CatalogSummary finish(const Catalog& catalog, bool suspectedCorruption) const;

private:
    std::int32_t entries_ = 0;
    std::int32_t sessions_ = 0;
    std::vector<bool> sessionSeen_;
    std::vector<std::int32_t> perLibrary_;  // slot 0 is library -1, then 0 to 32,767
    char first_[7] = {};
    char last_[7] = {};
    std::int32_t firstRank_ = 0;  // DateRank of first_ and last_; 0 while there is none
    std::int32_t lastRank_ = 0;
};

std::string FormatSummary(const std::string& fileName, const CatalogSummary& summary);

}  // namespace shelvo
