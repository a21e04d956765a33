#include "shell/settings/Settings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

#include "shell/text/MessageCodes.h"
#include "shell/text/Messages.h"
#include "shell/text/TextIds.h"
#include "shell/ui/Host.h"

namespace shelvo {

namespace {

constexpr const char* kStartup = "Startup";
constexpr const char* kOptions = "Options";
constexpr const char* kPosition = "Position";
constexpr const char* kColors = "Colors";
constexpr const char* kRecentFileList = "Recent File List";

// Receiving buffer sizes: the longest text kept is one less. Paths are read whole: a path
// cut to an old DOS length names another file, and the next write would store the cut one.
constexpr std::size_t kPathBuffer = ProfileFile::kWhole;
constexpr std::size_t kWindowBuffer = 24;
constexpr std::size_t kColorBuffer = 15;

constexpr const char* kDefaultWindow = "100 100 600 300";
constexpr const char* kWorkspaceValue = "Reserved";

constexpr const char* kColorKeys[kColorCount] = {
    "Workspace",
    "IDLine",
    "IDHighLight",
    "IDHighlightBackground",
    "FileLine",
    "FileHighLight",
    "FileHighlightBackground",
    "TitleLine",
    "TitleHighLight",
    "TitleHighlightBackground",
    "KeysLine",
    "KeysHighLight",
    "KeysHighlightBackground",
    "DescriptionLine",
    "DescriptionHighLight",
    "DescriptionHighlightBackground",
    "MarkDelete",
    "MarkDownload",
    "MarkPrint",
    "MarkGray",
};

std::vector<std::string_view> splitValue(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == ',')) ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != ',') ++i;
        if (i > start) tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

// A number as atoi reads it (sign, then leading digits), held within int.
int leadingInt(std::string_view token) {
    bool negative = false;
    std::size_t i = 0;
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) negative = token[i++] == '-';
    long long value = 0;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        value = value * 10 + (token[i] - '0');
        if (value > INT_MAX) {
            value = INT_MAX;
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

std::int16_t to16(int value) {
    if (value > INT16_MAX) return INT16_MAX;
    if (value < INT16_MIN) return INT16_MIN;
    return static_cast<std::int16_t>(value);
}

std::string colorText(Rgb c) {
    return std::to_string(c & 0xFFu) + " " + std::to_string((c >> 8) & 0xFFu) + " " +
           std::to_string((c >> 16) & 0xFFu);
}

std::string homeDir() {
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

std::string recentKey(int place) { return "File" + std::to_string(place + 1); }

}  // namespace

// A shortage of memory while the file was read or written is reported (fatal during
// start-up); so is a settings file that is no regular file or is oversized, once, when a
// write refuses to replace it. Anything else gives the defaults without a word, as the profile
// service did.
void Settings::reportTrouble(Host& host, const ProfileFile& file, bool startup) {
    if (file.memoryShort()) {
        MessageReporter(host).ReportMessage(startup ? kMsgNoMemoryFatal : kMsgNoMemory, "");
    } else if (!startup && !refusalReported_) {
        const int code = file.lastError() == kMsgNotRegularFile       ? kMsgNotRegularFile
                         : file.lastError() == ProfileFile::kTooLarge ? kMsgFileTooLarge
                                                                      : 0;
        if (code == 0) return;
        refusalReported_ = true;
        MessageReporter(host).ReportMessage(code, file.path());
    }
}

namespace {

// Relative luminance of an sRGB colour, as the accessibility guidelines define it.
double luminance(Rgb c) {
    auto channel = [](unsigned v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c & 0xFFu) + 0.7152 * channel((c >> 8) & 0xFFu) +
           0.0722 * channel((c >> 16) & 0xFFu);
}

Rgb mix(Rgb from, Rgb to, int step, int steps) {
    auto part = [&](int shift) {
        const int a = static_cast<int>((from >> shift) & 0xFFu);
        const int b = static_cast<int>((to >> shift) & 0xFFu);
        return static_cast<unsigned>(a + (b - a) * step / steps);
    };
    return MakeRgb(part(0), part(8), part(16));
}

}  // namespace

double ContrastRatio(Rgb a, Rgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb ReadableOn(Rgb color, Rgb background) {
    constexpr double kReadable = 4.5;
    constexpr int kSteps = 16;
    const Rgb toward = luminance(background) < 0.18 ? MakeRgb(255, 255, 255) : MakeRgb(0, 0, 0);
    for (int step = 0; step < kSteps; ++step) {
        const Rgb candidate = mix(color, toward, step, kSteps);
        if (ContrastRatio(candidate, background) >= kReadable) return candidate;
    }
    return toward;
}

bool FollowsPalette(int index) {
    switch (index) {
        case kColorWorkspace:
        case kColorIDLine:
        case kColorFileLine:
        case kColorTitleLine:
        case kColorKeysLine:
        case kColorDescriptionLine:
        case kColorMarkPrint:
            return true;
        default:
            return false;
    }
}

const char* ColorKey(int index) {
    return (index >= 0 && index < kColorCount) ? kColorKeys[index] : "";
}

Rgb DefaultColor(int index, const View& view) {
    constexpr Rgb kBlue = MakeRgb(0, 0, 255);
    constexpr Rgb kWhite = MakeRgb(255, 255, 255);
    constexpr Rgb kBlack = MakeRgb(0, 0, 0);
    switch (index) {
        case kColorWorkspace:
            return view.systemWindowColor();
        case kColorDescriptionLine:
            return view.systemWindowTextColor();
        case kColorIDLine:
        case kColorFileLine:
        case kColorTitleLine:
        case kColorKeysLine:
        case kColorMarkPrint:
            // Blue as ever on a light window; on a dark one, a blue light enough to read.
            return ReadableOn(kBlue, view.systemWindowColor());
        case kColorIDHighLight:
        case kColorFileHighLight:
        case kColorTitleHighLight:
        case kColorKeysHighLight:
        case kColorDescriptionHighLight:
            return kWhite;
        case kColorIDHighlightBackground:
        case kColorFileHighlightBackground:
        case kColorTitleHighlightBackground:
        case kColorKeysHighlightBackground:
        case kColorDescriptionHighlightBackground:
            return kBlack;
        case kColorMarkDelete:
            return MakeRgb(255, 0, 0);
        case kColorMarkDownload:
            return MakeRgb(0, 255, 127);
        case kColorMarkGray:
            return MakeRgb(130, 130, 130);
        default:
            return kBlack;
    }
}

bool ParseColor(std::string_view text, Rgb& out) {
    const std::vector<std::string_view> tokens = splitValue(text);
    if (tokens.size() < 3) return false;
    unsigned parts[3];
    for (int i = 0; i < 3; ++i) {
        unsigned value = 0;
        for (char c : tokens[i]) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + static_cast<unsigned>(c - '0');
            if (value > 255) return false;
        }
        parts[i] = value;
    }
    out = MakeRgb(parts[0], parts[1], parts[2]);
    return true;
}

WindowPlacement ParseWindowPlacement(std::string_view text) {
    WindowPlacement p;
    int* fields[4] = {&p.left, &p.top, &p.width, &p.height};
    const std::vector<std::string_view> tokens = splitValue(text);
    for (std::size_t i = 0; i < tokens.size() && i < 4; ++i) *fields[i] = leadingInt(tokens[i]);
    return p;
}

WindowPlacement FitPlacement(const WindowPlacement& placement, const ScreenArea& area, int minWidth,
                             int minHeight) {
    if (area.width <= 0 || area.height <= 0) return placement;
    // Each axis alike; 64-bit, so a far-off stored position cannot overflow.
    auto fit = [](int pos, int size, int areaPos, int areaSize, int minSize) {
        const long long fitted =
            std::clamp<long long>(size, std::min(std::max(minSize, 0), areaSize), areaSize);
        const long long at = std::clamp<long long>(
            pos, areaPos, static_cast<long long>(areaPos) + areaSize - fitted);
        return std::pair<int, int>(static_cast<int>(at), static_cast<int>(fitted));
    };
    WindowPlacement p;
    std::tie(p.left, p.width) =
        fit(placement.left, placement.width, area.left, area.width, minWidth);
    std::tie(p.top, p.height) =
        fit(placement.top, placement.height, area.top, area.height, minHeight);
    return p;
}

std::string DefaultCatalogDir() { return {}; }

std::string DefaultSectionDir(FileSystem& fs) {
    const std::string home = homeDir();
    const std::string tapcis = home + "/tapcis";
    return !home.empty() && fs.isDirectory(tapcis) ? tapcis : std::string();
}

Settings::Settings(FileSystem& fs) : fs_(&fs) {}

Settings::Settings(ProfileFile file) : fs_(nullptr), fixed_(std::move(file)) {}

ProfileFile Settings::profile() const {
    if (fixed_) return *fixed_;
    const ProfileLocation where = ProfileFile::settingsLocation(LoadText(kTxtIniName));
    return ProfileFile(where.path, *fs_, where.createDirectory);
}

void Settings::ReadStartupSettings(Host& host) {
    host.pumpMessages();
    const ProfileFile file = profile();
    // Whatever version the file names, this program is the one running.
    Version = kProgramVersion;
    Record.CatalogDir = file.readString(kStartup, "CatPath", DefaultCatalogDir(), kPathBuffer);
    Record.SectionDir = file.readString(
        kStartup, "SectionPath", DefaultSectionDir(fs_ ? *fs_ : realFileSystem()), kPathBuffer);

    host.pumpMessages();
    Record.RetainBackups = to16(file.readInt(kOptions, "RetainBakFiles", 1));
    // The type is TapCIS exactly when the value is 1; any other value is WinCIS, and the
    // record says so with 0 and 1 so that the two flags never both look set.
    const bool tapcis = file.readInt(kOptions, "TapCISCat", 1) == 1;
    Record.TapCIS = tapcis ? 1 : 0;
    Record.WinCIS = tapcis ? 0 : 1;
    reportTrouble(host, file, StartingUp);
}

void Settings::WriteStartupSettings(Host& host) {
    host.pumpMessages();
    ProfileFile file = profile();
    file.writeStrings(
        kStartup,
        {{"Version", Version}, {"CatPath", Record.CatalogDir}, {"SectionPath", Record.SectionDir}});

    host.pumpMessages();
    file.writeStrings(kOptions, {{"RetainBakFiles", std::to_string(Record.RetainBackups)},
                                 {"TapCISCat", Record.TapCIS == 1 ? "1" : "0"}});
    reportTrouble(host, file, false);
}

void Settings::ReadWindowSettings(Host& host, View& view) {
    host.pumpMessages();
    const ProfileFile file = profile();
    view.placeWindow(
        ParseWindowPlacement(file.readString(kPosition, "Window", kDefaultWindow, kWindowBuffer)));

    host.pumpMessages();
    Colors[kColorWorkspace] = view.systemWindowColor();
    for (int i = kColorWorkspace + 1; i < kColorCount; ++i) {
        Rgb color = 0;
        if (!ParseColor(file.readString(kColors, kColorKeys[i], "", kColorBuffer), color)) {
            color = DefaultColor(i, view);
        }
        Colors[static_cast<std::size_t>(i)] = color;
    }

    host.pumpMessages();
    for (int place = 0; place < kRecentFileCount; ++place) {
        RecentFiles[static_cast<std::size_t>(place)] =
            file.readString(kRecentFileList, recentKey(place), "", kPathBuffer);
    }
    reportTrouble(host, file, StartingUp);
}

void Settings::WriteWindowSettings(Host& host, const View& view) {
    // Each group is one replacement of the file: the same result as writing key by key,
    // without syncing the disk two dozen times while the program closes.
    host.pumpMessages();
    ProfileFile file = profile();
    const WindowPlacement p = view.normalPlacement();
    file.writeString(kPosition, "Window",
                     std::to_string(p.left) + " " + std::to_string(p.top) + " " +
                         std::to_string(p.width) + " " + std::to_string(p.height));

    host.pumpMessages();
    std::vector<std::pair<std::string, std::string>> colors;
    colors.emplace_back(kColorKeys[kColorWorkspace], kWorkspaceValue);
    for (int i = kColorWorkspace + 1; i < kColorCount; ++i) {
        const Rgb color = Colors[static_cast<std::size_t>(i)];
        // Left empty, a colour that follows the palette does so again at the next start,
        // whatever palette the desktop has then.
        const bool followsSystem = FollowsPalette(i) && color == DefaultColor(i, view);
        colors.emplace_back(kColorKeys[i], followsSystem ? "" : colorText(color));
    }
    file.writeStrings(kColors, colors);

    host.pumpMessages();
    std::vector<std::pair<std::string, std::string>> recent;
    for (int place = 0; place < kRecentFileCount; ++place) {
        const std::string& path = RecentFiles[static_cast<std::size_t>(place)];
        // A path with a line break in it cannot be kept on one line: the place is written
        // empty rather than keeping a stale name there.
        const bool storable = path.find_first_of("\r\n") == std::string::npos;
        recent.emplace_back(recentKey(place), storable ? path : "");
    }
    file.writeStrings(kRecentFileList, recent);
    reportTrouble(host, file, false);
}

}  // namespace shelvo
