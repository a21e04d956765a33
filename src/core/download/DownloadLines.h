#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/TCatObject.h"
#include "shell/platform/FileSystem.h"
#include "shell/settings/ProfileFile.h"
#include "shell/ui/Dialogs.h"

namespace shelvo {

// The lines of the download lists, the estimate of time and cost, the two rates of the
// "Download" settings and the names of the files a request is written to.

// The columns of a list line, counted from 1: the file name, the transfer time mm:ss, the
// size as the catalog gives it and the entry's index in the entry array. One tab separates
// them; the index ties the line to its entry whatever list it is in.
constexpr int kColumnName = 1;
constexpr int kColumnTime = 2;
constexpr int kColumnSize = 3;
constexpr int kColumnIndex = 4;

// Rates used when the settings file has none, and when the rate it has is no positive number.
constexpr const char* kDefaultCharPerSec = "960";
constexpr const char* kDefaultCostPerHour = "16.00";
constexpr std::int32_t kFallbackCharPerSec = 200;

// A number as the C library's atol reads it: blanks, a sign, the leading digits; 0 without
// any. Held within 32 bits, so a long run of digits gives the largest value, not a wrapped
// one.
std::int32_t LeadingNumber(std::string_view text);
// A number as atof reads it (blanks, then a decimal or exponent form); 0 without one, and
// 0 for an infinity or "nan", which no rate can be.
double LeadingReal(std::string_view text);

// The transfer rate a text gives: its leading number, or 200 when that is 0 or negative.
std::int32_t RateFromText(std::string_view text);
// The texts the dialog shows for the two rates: the rate in decimal, and the cost with four
// significant digits and no trailing zeros ("16.00" gives "16", "12.50" "12.5").
std::string NormalCharPerSec(std::string_view text);
std::string NormalCostPerHour(std::string_view text);

// Reads "CharPerSec" and "CostPerHour" of section "Download" into the record, normalised.
void ReadDownloadRates(const ProfileFile& profile, DownloadRecord& record);
// Writes the record's two rates to section "Download", as they are.
bool WriteDownloadRates(ProfileFile& profile, const DownloadRecord& record);

// The line of one entry (parsed) at index, timed at rate characters per second.
std::string DownloadLine(const TCatObject& entry, std::int32_t index, std::int32_t rate);
// Column n (from 1) of a line; empty when the line has fewer columns.
std::string LineColumn(std::string_view line, int n);
// The entry index a line names; -1 when its index column holds no number.
std::int32_t LineIndex(std::string_view line);

// Whether line a goes before line b in a list: by their bytes with ASCII letters compared
// without regard to case, the line that is a prefix of the other first. Lines equal but
// for case keep their order of insertion.
bool LineBefore(std::string_view a, std::string_view b);
// Puts line into lines at its sorted place.
void InsertSorted(std::vector<std::string>& lines, std::string line);

// The estimate of a total byte count: whole minutes rounded up from whole seconds, and the
// cost of those minutes at the hourly cost, in dollars with two decimals.
struct Estimate {
    std::string minutes;
    std::string cost;
};
Estimate ComputeEstimate(std::int64_t totalBytes, std::int32_t rate,
                         std::string_view costPerHourText);
// The sum of the size column over the lines.
std::int64_t TotalBytes(const std::vector<std::string>& lines);

// The request file of a catalog: the catalog directory and the catalog's base name with
// ".dow"; when the catalog directory is empty (no one set one) or does not exist, the
// catalog's own directory. A file of
// that name in another case (IBMNET.DOW beside ibmnet.cat) is the one meant.
std::string RequestFileNameFor(FileSystem& fs, const std::string& catalogDir,
                               const std::string& currentFile);
// The TapCIS directory for a catalog: the section directory, or the catalog's own directory
// when the section directory is empty (meaning "beside the catalog").
std::string NavigatorDirFor(const std::string& sectionDir, const std::string& currentFile);
// The MSL script of a catalog: the TapCIS directory and the catalog's base name with ".scr",
// the name in lower case (the directory keeps its case, or it would not be found).
std::string ScriptFileNameFor(const std::string& sectionDir, const std::string& currentFile);
// The download directory an MSL script names: the fifteenth line of the navigator's
// "params.cis" in the TapCIS directory (found without regard to case), without its line end;
// the last line there is when the file is shorter. The TapCIS directory with a separator
// when the file cannot be read or holds no line.
std::string FindDownloadDirectory(FileSystem& fs, const std::string& sectionDir);

}  // namespace shelvo
