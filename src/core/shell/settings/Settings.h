#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/platform/FileSystem.h"
#include "shell/settings/ProfileFile.h"
#include "shell/ui/View.h"

namespace shelvo {

class Host;

// The settings record that the Configuration dialog edits field for field.
struct TSettings {
    std::int16_t TapCIS = 1;  // 1: TapCIS catalogs (*.cat)
    std::int16_t WinCIS = 0;  // 1: WinCIS catalogs (*.lbr); always the opposite
    std::string SectionDir;
    std::string CatalogDir;
    std::int16_t RetainBackups = 1;
    std::string CharPerSec;   // up to 39 characters, as typed
    std::string CostPerHour;  // up to 39 characters, as typed
};

// The colour table, in the order of its keys in the "Colors" section.
enum ColorIndex : int {
    kColorWorkspace,
    kColorIDLine,
    kColorIDHighLight,
    kColorIDHighlightBackground,
    kColorFileLine,
    kColorFileHighLight,
    kColorFileHighlightBackground,
    kColorTitleLine,
    kColorTitleHighLight,
    kColorTitleHighlightBackground,
    kColorKeysLine,
    kColorKeysHighLight,
    kColorKeysHighlightBackground,
    kColorDescriptionLine,
    kColorDescriptionHighLight,
    kColorDescriptionHighlightBackground,
    kColorMarkDelete,
    kColorMarkDownload,
    kColorMarkPrint,
    kColorMarkGray,
    kColorCount
};

using ColorTable = std::array<Rgb, kColorCount>;

constexpr int kRecentFileCount = 4;
constexpr const char* kProgramVersion = "1.3B";

constexpr Rgb MakeRgb(unsigned red, unsigned green, unsigned blue) {
    return (red & 0xFFu) | ((green & 0xFFu) << 8) | ((blue & 0xFFu) << 16);
}

// The key of a colour in the "Colors" section.
const char* ColorKey(int index);
// The colour a missing or invalid value gives; the workspace and the description text
// follow the system's window colours, and the blue of the ID, file, title and keyword lines
// and of the print mark is made light enough to read on a dark window.
Rgb DefaultColor(int index, const View& view);
// Whether a key's default depends on the desktop's palette; such a key equal to its default
// is written empty, so that it keeps following the palette.
bool FollowsPalette(int index);
// The contrast ratio of two colours (1 to 21), as the accessibility guidelines define it.
double ContrastRatio(Rgb a, Rgb b);
// color itself when it reads well on background (a ratio of 4.5 or more); otherwise color
// moved toward white (on a dark background) or black until it does.
Rgb ReadableOn(Rgb color, Rgb background);
// Three tokens (split at blanks, tabs and commas), each all decimal digits and below 256:
// red, green, blue. Tokens after the third are ignored.
bool ParseColor(std::string_view text, Rgb& out);

// Everything the main window keeps of the settings file: the record, the version text, the
// colour table and the recent-file list, with the four routines that read and write the
// main window's sections. The file is found again by every routine (SHELVO_INI may name
// another one), unless a fixed file was given, and read once per routine while it stays
// unchanged. A missing, unreadable or oversized file or a missing key gives the defaults
// without a word; only a shortage of memory (703 during start-up, else 679) and a write
// refused because the settings path is no regular file or too large (once) are reported.
class Settings {
public:
    // The user's settings file, shelvo.ini, in its usual place.
    explicit Settings(FileSystem& fs = realFileSystem());
    // A given file, for tests and tools.
    explicit Settings(ProfileFile file);

    void ReadStartupSettings(Host& host);
    void WriteStartupSettings(Host& host);
    void ReadWindowSettings(Host& host, View& view);
    void WriteWindowSettings(Host& host, const View& view);

    // The settings file itself, for the sections other parts of the program keep there
    // ("Search", "Download").
    ProfileFile profile() const;

    TSettings Record;
    std::string Version = kProgramVersion;
    ColorTable Colors{};
    // The most recent first; an empty text is an empty place.
    std::array<std::string, kRecentFileCount> RecentFiles;
    // While set, a shortage of memory in reading the file ends the program (703); the main
    // window clears it once it is up.
    bool StartingUp = true;

private:
    void reportTrouble(Host& host, const ProfileFile& file, bool startup);

    FileSystem* fs_;
    bool refusalReported_ = false;
    std::optional<ProfileFile> fixed_;
};

// The directories used when the settings file names none. An empty directory means "beside
// the catalog": each catalog's request file, section file and script are looked for and
// written in the catalog's own directory. A default must be usable as it stands, so that the
// Configuration dialog can be accepted as first shown: the catalog directory is empty unless
// a person sets one (several folders of catalogs each keep their own requests), and the
// section directory is the navigator's usual one only where that directory exists.
std::string DefaultCatalogDir();
std::string DefaultSectionDir(FileSystem& fs);

// The window placement a "Window" value gives: the first four of its numbers (split at
// blanks, tabs and commas) as left, top, width and height; missing ones keep the default.
WindowPlacement ParseWindowPlacement(std::string_view text);

// A rectangle of the screen that windows may take (the screen less panels and docks).
struct ScreenArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A placement from the settings file made to fit the available area, as desktop programs
// restore theirs: no larger than the area (a stored 40000 x 40000 would cost gigabytes),
// no smaller than the window's minimum, and moved as little as needed to lie wholly on it.
// An empty area leaves the placement as it is.
WindowPlacement FitPlacement(const WindowPlacement& placement, const ScreenArea& area, int minWidth,
                             int minHeight);

}  // namespace shelvo
