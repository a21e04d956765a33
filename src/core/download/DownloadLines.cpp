#include "download/DownloadLines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "shell/platform/Paths.h"
#include "shell/text/CharCase.h"

namespace shelvo {

namespace {

constexpr const char* kDownloadSection = "Download";
constexpr const char* kCharPerSecKey = "CharPerSec";
constexpr const char* kCostPerHourKey = "CostPerHour";
// The rate texts are read into buffers of this size: 39 characters at most.
constexpr std::size_t kRateBuffer = 40;

constexpr const char* kParamsFile = "params.cis";
// The line of params.cis that names the download directory, and the most of it kept.
constexpr int kDownloadPathLine = 15;
constexpr std::size_t kPathLength = 80;
// params.cis is a short text file; more than this is not read.
constexpr std::size_t kParamsReadLimit = 64 * 1024;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string withSeparator(const std::string& dir) {
    if (dir.empty() || dir.back() == '/' || dir.back() == '\\') return dir;
    return dir + "/";
}

// name in dir, or the file already there whose name differs only in case.
std::string nameInDir(FileSystem& fs, const std::string& dir, const std::string& name) {
    std::string found = fs.findNoCase(dir.empty() ? "." : dir, name);
    return withSeparator(dir) + (found.empty() ? name : found);
}

std::string twoDigits(std::int64_t n) {
    std::string text = std::to_string(n);
    return n < 10 ? "0" + text : text;
}

}  // namespace

std::int32_t LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT32_MAX) {
            value = INT32_MAX;
            break;
        }
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

double LeadingReal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    // from_chars takes no "+" and never looks at the locale, which the GUI toolkit sets.
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i < text.size() && text[i] == '-') return 0.0;
    double value = 0.0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    if (end == first) return 0.0;
    if (ec == std::errc::result_out_of_range) value = HUGE_VAL;
    if (!std::isfinite(value)) return 0.0;
    return negative ? -value : value;
}

std::int32_t RateFromText(std::string_view text) {
    const std::int32_t rate = LeadingNumber(text);
    return rate > 0 ? rate : kFallbackCharPerSec;
}

std::string NormalCharPerSec(std::string_view text) { return std::to_string(RateFromText(text)); }

std::string NormalCostPerHour(std::string_view text) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, LeadingReal(text),
                                   std::chars_format::general, 4);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

void ReadDownloadRates(const ProfileFile& profile, DownloadRecord& record) {
    record.CharPerSecText = NormalCharPerSec(
        profile.readString(kDownloadSection, kCharPerSecKey, kDefaultCharPerSec, kRateBuffer));
    record.CostPerHourText = NormalCostPerHour(
        profile.readString(kDownloadSection, kCostPerHourKey, kDefaultCostPerHour, kRateBuffer));
}

bool WriteDownloadRates(ProfileFile& profile, const DownloadRecord& record) {
    return profile.writeStrings(kDownloadSection, {{kCharPerSecKey, record.CharPerSecText},
                                                   {kCostPerHourKey, record.CostPerHourText}});
}

std::string DownloadLine(const TCatObject& entry, std::int32_t index, std::int32_t rate) {
    // A size that is no number counts as nothing, and so does a negative one.
    const std::int64_t bytes = std::max<std::int32_t>(LeadingNumber(entry.SizeText), 0);
    const std::int64_t seconds = bytes / std::max<std::int32_t>(rate, 1);
    const std::int64_t minutes = seconds / 60;
    const std::int64_t rest = seconds - 60 * minutes;
    std::string line = entry.FileName;
    line += '\t';
    line += twoDigits(minutes) + ":" + twoDigits(rest);
    line += '\t';
    line += entry.SizeText;
    line += '\t';
    line += std::to_string(index);
    return line;
}

std::string LineColumn(std::string_view line, int n) {
    std::size_t start = 0;
    for (int column = 1; column < n; ++column) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) return {};
        start = tab + 1;
    }
    const std::size_t end = line.find('\t', start);
    return std::string(line.substr(start, end == std::string_view::npos ? end : end - start));
}

std::int32_t LineIndex(std::string_view line) {
    const std::string text = LineColumn(line, kColumnIndex);
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    return LeadingNumber(text);
}

bool LineBefore(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto cb = static_cast<unsigned char>(AsciiLower(b[i]));
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

void InsertSorted(std::vector<std::string>& lines, std::string line) {
    auto at = std::upper_bound(
        lines.begin(), lines.end(), line,
        [](const std::string& a, const std::string& b) { return LineBefore(a, b); });
    lines.insert(at, std::move(line));
}

Estimate ComputeEstimate(std::int64_t totalBytes, std::int32_t rate,
                         std::string_view costPerHourText) {
    // Whole seconds, rounded up to whole minutes.
    const std::int64_t minutes = (totalBytes / std::max<std::int32_t>(rate, 1) + 59) / 60;
    // The cost is worked out in single precision, as the estimate always was, so that the
    // rounding of "%4.2f" gives the figures people are used to.
    const auto centsPerMinute = static_cast<float>(LeadingReal(costPerHourText) * 100.0 / 60.0);
    const auto cents = static_cast<float>(static_cast<float>(minutes) * centsPerMinute);
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%4.2f", static_cast<double>(cents) / 100.0);
    Estimate estimate;
    estimate.minutes = std::to_string(minutes);
    estimate.cost = buffer;
    return estimate;
}

std::int64_t TotalBytes(const std::vector<std::string>& lines) {
    std::int64_t total = 0;
    for (const std::string& line : lines) {
        total += std::max<std::int32_t>(LeadingNumber(LineColumn(line, kColumnSize)), 0);
    }
    return total;
}

std::string RequestFileNameFor(FileSystem& fs, const std::string& catalogDir,
                               const std::string& currentFile) {
    std::string base;
    BaseName(currentFile, base);
    // Without the configured directory the request could not be written at all; beside the
    // catalog is where a person who never configured one looks for it.
    // A catalog named without a directory lies in the current one, and so does its request.
    if (catalogDir.empty() || !fs.isDirectory(catalogDir)) {
        return nameInDir(fs, currentFile.substr(0, FileNamePart(currentFile)), base + ".dow");
    }
    return nameInDir(fs, catalogDir, base + ".dow");
}

std::string NavigatorDirFor(const std::string& sectionDir, const std::string& currentFile) {
    if (!sectionDir.empty()) return sectionDir;
    return currentFile.substr(0, FileNamePart(currentFile));
}

std::string ScriptFileNameFor(const std::string& sectionDir, const std::string& currentFile) {
    std::string base;
    BaseName(currentFile, base);
    std::string name = base + ".scr";
    std::transform(name.begin(), name.end(), name.begin(), AsciiLower);
    // Only this exact lower-case name is the script: a name in other case is left alone, so
    // the script's name is always lower case.
    return withSeparator(NavigatorDirFor(sectionDir, currentFile)) + name;
}

std::string FindDownloadDirectory(FileSystem& fs, const std::string& sectionDir) {
    const std::string fallback = withSeparator(sectionDir);
    const std::string found = fs.findNoCase(sectionDir.empty() ? "." : sectionDir, kParamsFile);
    if (found.empty()) return fallback;
    FileSystem::Handle file = FileSystem::kNoHandle;
    if (fs.open(withSeparator(sectionDir) + found, FileSystem::Mode::Read, file) != 0) {
        return fallback;
    }
    std::string text(kParamsReadLimit, '\0');
    std::size_t got = 0;
    const int err = fs.read(file, text.data(), text.size(), got);
    fs.close(file);
    if (err != 0) return fallback;
    text.resize(got);

    // The fifteenth line, or the last one when there are fewer.
    std::string path;
    bool any = false;
    std::size_t start = 0;
    for (int line = 1; line <= kDownloadPathLine && start < text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) end = text.size();
        if (end > start && text[end - 1] == '\r') --end;
        path = text.substr(start, std::min(end - start, kPathLength));
        any = true;
        start = next;
    }
    return any ? path : fallback;
}

}  // namespace shelvo
