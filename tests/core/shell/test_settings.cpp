/*
 * Checks how Settings reads a profile file into its record, colours, recent files and window
 * placement, and how it writes them back through the host and view. Each test gets a fresh
 * temporary directory with shelvo.ini as the profile path, a FakeHost that collects message boxes,
 * and a RecordingView that records placements and supplies fixed system colours. value() reads
 * keys back straight through ProfileFile, so a test checks the bytes on disk rather than the
 * Settings object. The read and write routines come in window and startup pairs, and several tests
 * call them in both orders to show which group each one touches.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "FaultFileSystem.h"
#include "SpecialFiles.h"
#include "TempDir.h"
#include "shell/settings/ProfileFile.h"
#include "shell/settings/Settings.h"
#include "shell/text/MessageCodes.h"

namespace shelvo {
namespace {

namespace fs = std::filesystem;

// Chosen to differ from every fixed default, so a colour equal to one of these must have come from
// the view. The text colour sits one step below the 16,32,49 used further down, so that test hits
// the smallest difference.
constexpr Rgb kSysWindow = MakeRgb(240, 240, 240);
constexpr Rgb kSysText = MakeRgb(16, 32, 48);

// Records the window placements and answers the system colours; the rest does nothing.
class RecordingView : public View {
public:
    void setTitle(const std::string&) override {}
    void setMenuEnabled(int, bool) override {}
    void setMenuChecked(int, bool) override {}
    void setRecentFileItems(const std::vector<RecentFileItem>&) override {}
    void focusMainWindow() override {}
    void postCommand(int) override {}
    // Every call is kept, so a test can require exactly one placement for each read.
    void placeWindow(const WindowPlacement& p) override { placed.push_back(p); }
    // Whatever this returns is what WriteWindowSettings stores as Window, as the close test shows
    // by setting 12,34,560,780 here.
    WindowPlacement normalPlacement() const override { return normal; }
    // These two answers feed the workspace and description-line defaults and the palette that the
    // blue line colours adapt to.
    Rgb systemWindowColor() const override { return windowColor; }
    Rgb systemWindowTextColor() const override { return windowTextColor; }
    void setButtonEnabled(int, bool) override {}
    void setButtonDown(int, bool) override {}
    void setStatusText(int, int, const std::string&) override {}
    void repaintCatalog(bool) override {}
    void setScrollRanges(int, int) override {}
    void setScrollPos(int, int) override {}
    int scrollX() const override { return 0; }
    int scrollY() const override { return 0; }
    TextMetrics catalogMetrics() const override { return {}; }
    int catalogClientWidth() const override { return 0; }
    int catalogClientHeight() const override { return 0; }

    std::vector<WindowPlacement> placed;
    WindowPlacement normal;
    Rgb windowColor = kSysWindow;
    Rgb windowTextColor = kSysText;
};

// A host that lets a test look at the state at every PumpMessages.
class PumpWatchingHost : public FakeHost {
public:
    // The base runs first, so the hook sees the state only after the host's own pumping.
    void pumpMessages() override {
        FakeHost::pumpMessages();
        if (onPump) onPump();
    }
    std::function<void()> onPump;
};

using test::EnvGuard;

// Compares only position and size, so the tests do not depend on any other field of a placement.
bool samePlacement(const WindowPlacement& a, const WindowPlacement& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(tmp_.path().empty());
        dir_ = tmp_.path();
        path_ = tmp_.file("shelvo.ini");
    }
    void put(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }
    std::string value(const char* section, const char* key) const {
        // "<missing>" tells an absent key apart from one written empty. The 200-character limit is
        // why the long-path test checks through a second Settings rather than through value().
        return ProfileFile(path_).readString(section, key, "<missing>", 200);
    }
    // Each call builds a new ProfileFile on the same path, so a second Settings rereads what the
    // first one wrote.
    Settings settings() const { return Settings(ProfileFile(path_)); }

    test::TempDir tmp_;
    std::string dir_;
    std::string path_;
    FakeHost host_;
    RecordingView view_;
    // Holds HOME at /home/tester so the empty SectionDir default below cannot come from the real
    // home directory.
    EnvGuard home_{"HOME", "/home/tester"};
};

TEST_F(SettingsTest, WithoutAFileEverythingHasItsDefault) {
    Settings s = settings();
    // A junk version goes in first to show that reading sets "1.3B" whatever was there.
    s.Version = "junk";
    s.ReadWindowSettings(host_, view_);
    s.ReadStartupSettings(host_);

    EXPECT_EQ(s.Record.TapCIS, 1);
    EXPECT_EQ(s.Record.WinCIS, 0);
    EXPECT_EQ(s.Record.CatalogDir, "") << "beside each catalog";
    EXPECT_EQ(s.Record.SectionDir, "") << "no /home/tester/tapcis here: beside each catalog";
    EXPECT_EQ(s.Record.RetainBackups, 1);
    EXPECT_EQ(s.Version, "1.3B");
    ASSERT_EQ(view_.placed.size(), 1u);
    // With no Window key the placement is 100,100 at 600 by 300, the same default the window cases
    // use.
    EXPECT_TRUE(samePlacement(view_.placed[0], WindowPlacement{100, 100, 600, 300}));
    for (const std::string& f : s.RecentFiles) EXPECT_EQ(f, "");

    // In colour-index order. Entries 0 and 13 come from the view, and every other entry is a fixed
    // value.
    const ColorTable expected = {
        kSysWindow,
        MakeRgb(0, 0, 255),
        MakeRgb(255, 255, 255),
        MakeRgb(0, 0, 0),
        MakeRgb(0, 0, 255),
        MakeRgb(255, 255, 255),
        MakeRgb(0, 0, 0),
        MakeRgb(0, 0, 255),
        MakeRgb(255, 255, 255),
        MakeRgb(0, 0, 0),
        MakeRgb(0, 0, 255),
        MakeRgb(255, 255, 255),
        MakeRgb(0, 0, 0),
        kSysText,
        MakeRgb(255, 255, 255),
        MakeRgb(0, 0, 0),
        MakeRgb(255, 0, 0),
        MakeRgb(0, 255, 127),
        MakeRgb(0, 0, 255),
        MakeRgb(130, 130, 130),
    };
    for (int i = 0; i < kColorCount; ++i) {
        EXPECT_EQ(s.Colors[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)])
            << ColorKey(i);
    }
    EXPECT_FALSE(fs::exists(path_)) << "reading never creates the file";
}

TEST_F(SettingsTest, DefaultFileIsTheOneShelvoIniNames) {
    // SHELVO_INI is how a Settings built with no ProfileFile finds its path.
    put("[Startup]\nCatPath=/from/env\n");
    EnvGuard ini("SHELVO_INI", path_.c_str());
    Settings s;
    s.ReadStartupSettings(host_);
    EXPECT_EQ(s.Record.CatalogDir, "/from/env");
    EXPECT_EQ(s.profile().path(), path_);
}

// Paths are never cut to the old DOS lengths: a cut path names another directory.
TEST_F(SettingsTest, StartupValuesAreReadWhole) {
    // 80 and 77 characters are longer than the old limits. The lower-case section and upper-case
    // key also show that names match regardless of case.
    const std::string longDir = "/" + std::string(80, 'd');
    const std::string sectionDir = "/" + std::string(77, 's');
    put("[startup]\nCATPATH=" + longDir + "\nSectionPath=" + sectionDir +
        "\nVersion=0.9\n"
        "[Options]\nRetainBakFiles=0\nTapCISCat=0\n");
    Settings s = settings();
    s.ReadStartupSettings(host_);
    EXPECT_EQ(s.Record.CatalogDir, longDir);
    EXPECT_EQ(s.Record.SectionDir, sectionDir);
    EXPECT_EQ(s.Record.RetainBackups, 0);
    EXPECT_EQ(s.Version, "1.3B") << "the stored version has no effect";
}

// One stored TapCISCat text, the TapCIS and WinCIS values expected after reading it, and the text
// expected after writing it back.
struct CatalogTypeCase {
    const char* stored;
    std::int16_t tapcis;
    std::int16_t wincis;
    const char* writtenBack;
};
// Shown in test names and failure messages instead of the bytes of the case.
void PrintTo(const CatalogTypeCase& c, std::ostream* os) {
    *os << "TapCISCat=" << (c.stored ? c.stored : "(missing)");
}

class SettingsCatalogType : public SettingsTest,
                            public ::testing::WithParamInterface<CatalogTypeCase> {};

// Only a stored one (with or without a trailing space) selects TapCIS. Anything else selects
// WinCIS and is written back as "0", so the two flags are always opposite.
TEST_P(SettingsCatalogType, TapCISOnlyForOne) {
    const CatalogTypeCase& c = GetParam();
    put(std::string("[Options]\nTapCISCat=") + c.stored + "\n");
    Settings s = settings();
    s.ReadStartupSettings(host_);
    EXPECT_EQ(s.Record.TapCIS, c.tapcis) << c.stored;
    EXPECT_EQ(s.Record.WinCIS, c.wincis) << c.stored;
    s.WriteStartupSettings(host_);
    EXPECT_EQ(value("Options", "TapCISCat"), c.writtenBack) << c.stored;
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsCatalogType,
                         ::testing::Values(CatalogTypeCase{"1", 1, 0, "1"},
                                           CatalogTypeCase{"0", 0, 1, "0"},
                                           CatalogTypeCase{"2", 0, 1, "0"},
                                           CatalogTypeCase{"x", 0, 1, "0"},
                                           CatalogTypeCase{"1 ", 1, 0, "1"}));

// The leading comment and the unrelated [Search] section must survive the write. TapCISCat comes
// out "1" because the file had no [Options] section and the default is TapCIS.
TEST_F(SettingsTest, WriteStartupSettingsWritesTheRecordAndForcesTheVersion) {
    put("; kept\n[Startup]\nVersion=0.9\n[Search]\nSearchString=abc\n");
    Settings s = settings();
    s.ReadStartupSettings(host_);
    s.Record.CatalogDir = "/cats";
    s.Record.SectionDir = "/nav";
    s.Record.RetainBackups = 0;
    s.WriteStartupSettings(host_);
    EXPECT_EQ(value("Startup", "Version"), "1.3B");
    EXPECT_EQ(value("Startup", "CatPath"), "/cats");
    EXPECT_EQ(value("Startup", "SectionPath"), "/nav");
    EXPECT_EQ(value("Options", "RetainBakFiles"), "0");
    EXPECT_EQ(value("Options", "TapCISCat"), "1");
    EXPECT_EQ(value("Search", "SearchString"), "abc");
}

// The window write stores Workspace=Reserved but leaves Version at 0.9. Only the startup write
// forces "1.3B".
TEST_F(SettingsTest, CloseWritesReservedWorkspaceAndLeavesTheVersion) {
    put("[Startup]\nVersion=0.9\n");
    Settings s = settings();
    s.ReadWindowSettings(host_, view_);
    s.WriteWindowSettings(host_, view_);
    EXPECT_EQ(value("Colors", "Workspace"), "Reserved");
    EXPECT_EQ(value("Startup", "Version"), "0.9");
    s.ReadStartupSettings(host_);
    s.WriteStartupSettings(host_);
    EXPECT_EQ(value("Startup", "Version"), "1.3B");
}

struct WindowCase {
    const char* stored;
    WindowPlacement expected;
};
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << "Window=" << (c.stored ? c.stored : "(missing)");
}

class SettingsWindow : public SettingsTest, public ::testing::WithParamInterface<WindowCase> {};

// Each stored Window text must lead to exactly one placement, made during the read itself.
TEST_P(SettingsWindow, PlacesTheMainWindow) {
    const WindowCase& c = GetParam();
    put(std::string("[Position]\nWindow=") + c.stored + "\n");
    Settings s = settings();
    s.ReadWindowSettings(host_, view_);
    ASSERT_EQ(view_.placed.size(), 1u);
    const WindowPlacement& p = view_.placed[0];
    EXPECT_TRUE(samePlacement(p, c.expected))
        << c.stored << " gave " << p.left << " " << p.top << " " << p.width << " " << p.height;
}

// Commas, spaces and tabs all separate numbers, and an empty field between two commas is skipped.
// Negative coordinates and a fifth number are also accepted, the fifth being ignored. In the last
// case the 23 characters run to the "40" of "4000": 6+1+6+1+6+1 characters, then 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsWindow,
    ::testing::Values(WindowCase{"10,20,640,480", {10, 20, 640, 480}},
                      WindowCase{"10 20 640 480", {10, 20, 640, 480}},
                      WindowCase{"\t5, 6,,7\t8", {5, 6, 7, 8}},
                      WindowCase{"-8 -8 1296 1010", {-8, -8, 1296, 1010}},
                      WindowCase{"1 2 3 4 5", {1, 2, 3, 4}},
                      // Missing numbers keep the default of their place.
                      WindowCase{"1 2 3", {1, 2, 3, 300}}, WindowCase{"", {100, 100, 600, 300}},
                      // Only 23 characters are read: the fourth number is cut.
                      WindowCase{"100000 200000 300000 4000", {100000, 200000, 300000, 40}}));

struct ColorCase {
    const char* text;
    bool valid;
    Rgb color;
};
// Names the case by its text, so a failing case shows which colour string broke.
void PrintTo(const ColorCase& c, std::ostream* os) { *os << "colour \"" << c.text << "\""; }

class SettingsColorParse : public ::testing::TestWithParam<ColorCase> {};

TEST_P(SettingsColorParse, NeedsThreeNumbersBelow256) {
    const ColorCase& c = GetParam();
    // The preset means a parse that reports success must also have written the colour.
    Rgb out = 0xDEADu;
    EXPECT_EQ(ParseColor(c.text, out), c.valid) << c.text;
    if (c.valid) {
        EXPECT_EQ(out, c.color) << c.text;
    }
}

// Red sits in the low byte and blue in bits 16 to 23, so 0,128,255 packs to 0xFF8000. A fourth
// number is ignored. Fewer than three numbers, any value outside 0 to 255, non-digits, an empty
// text and a number too big for an int are all rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsColorParse,
    ::testing::Values(ColorCase{"255 0 0", true, 0x0000FFu},
                      ColorCase{"0,128,255", true, 0xFF8000u},
                      ColorCase{"1\t2 ,3", true, 0x030201u},
                      ColorCase{"1 2 3 999", true, 0x030201u},
                      ColorCase{"255 255 255", true, 0xFFFFFFu}, ColorCase{"12 34", false, 0},
                      ColorCase{"300 0 0", false, 0}, ColorCase{"0 0 256", false, 0},
                      ColorCase{"-1 0 0", false, 0}, ColorCase{"a b c", false, 0},
                      ColorCase{"", false, 0}, ColorCase{"99999999999 0 0", false, 0}));

// Each bad value falls back to its own key's default. FileLine with 256 gets blue, DescriptionLine
// with junk gets the system text colour, and MarkDelete with two numbers gets red. Spaces around
// "=" and after commas are accepted.
TEST_F(SettingsTest, InvalidColourGivesThatKeysDefault) {
    put("[Colors]\nWorkspace=1 2 3\nFileLine=0 0 256\nMarkGray=1 2 3\nDescriptionLine=junk\n"
        "TitleLine = 0, 128, 255\nMarkDelete=10 20\n");
    Settings s = settings();
    s.ReadWindowSettings(host_, view_);
    EXPECT_EQ(s.Colors[kColorWorkspace], kSysWindow) << "the workspace is never read";
    EXPECT_EQ(s.Colors[kColorFileLine], MakeRgb(0, 0, 255));
    EXPECT_EQ(s.Colors[kColorMarkGray], MakeRgb(1, 2, 3));
    EXPECT_EQ(s.Colors[kColorDescriptionLine], kSysText);
    EXPECT_EQ(s.Colors[kColorTitleLine], MakeRgb(0, 128, 255));
    EXPECT_EQ(s.Colors[kColorMarkDelete], MakeRgb(255, 0, 0));
}

TEST_F(SettingsTest, AColourValueIsReadOnlyAsFarAsItsFourteenCharacters) {
    // Fourteen characters reach into the third number of the first value and stop before the
    // third number of the second.
    put("[Colors]\nFileLine=100   200   255\nTitleLine=1            2 3\n");
    Settings s = settings();
    s.ReadWindowSettings(host_, view_);
    // "100   200   255" cut at 14 is 3+3+3+3 characters and then "25", so blue reads as 25. The
    // second value cut at 14 ends just after its "2" and so holds only two numbers.
    EXPECT_EQ(s.Colors[kColorFileLine], MakeRgb(100, 200, 25));
    EXPECT_EQ(s.Colors[kColorTitleLine], DefaultColor(kColorTitleLine, view_));
}

// Colours that follow the palette are written empty when they equal their default. A fixed default
// such as MarkDownload is still written as numbers. A recent path containing a line break is
// written empty, so it cannot start a new section. Nothing in [Startup] is touched.
TEST_F(SettingsTest, CloseWritesPlacementColoursAndRecentFiles) {
    Settings s = settings();
    s.ReadWindowSettings(host_, view_);
    view_.normal = {12, 34, 560, 780};
    s.Colors[kColorMarkGray] = MakeRgb(1, 2, 3);
    s.RecentFiles = {"/cats/ibmnet.cat", "", "/cats/a b.cat", "/cats/evil\n[Startup]"};
    s.WriteWindowSettings(host_, view_);

    EXPECT_EQ(value("Position", "Window"), "12 34 560 780");
    EXPECT_EQ(value("Colors", "Workspace"), "Reserved");
    EXPECT_EQ(value("Colors", "IDLine"), "") << "the default follows the palette";
    EXPECT_EQ(value("Colors", "MarkDownload"), "0 255 127");
    EXPECT_EQ(value("Colors", "MarkGray"), "1 2 3");
    EXPECT_EQ(value("Colors", "DescriptionLine"), "") << "equal to the system text colour";
    EXPECT_EQ(value("Recent File List", "File1"), "/cats/ibmnet.cat");
    EXPECT_EQ(value("Recent File List", "File2"), "");
    EXPECT_EQ(value("Recent File List", "File3"), "/cats/a b.cat");
    EXPECT_EQ(value("Recent File List", "File4"), "") << "a path with a line break is dropped";
    EXPECT_EQ(value("Startup", "CatPath"), "<missing>");

    // A second read into another view must give back the same colours, placement and recent files
    // as the first Settings held.
    Settings again = settings();
    RecordingView other;
    again.ReadWindowSettings(host_, other);
    EXPECT_EQ(again.Colors, s.Colors);
    ASSERT_EQ(other.placed.size(), 1u);
    EXPECT_TRUE(samePlacement(other.placed[0], view_.normal));
    EXPECT_EQ(again.RecentFiles[0], "/cats/ibmnet.cat");
    EXPECT_EQ(again.RecentFiles[2], "/cats/a b.cat");
}

// The blue lines keep their blue on a light window and become a readable light blue on a
// dark one; a close under either palette leaves them following the palette, and a colour the
// settings file sets is kept as it is.
TEST_F(SettingsTest, UnsetLineColoursFollowThePaletteReadably) {
    // These five line colours default to blue on a light window.
    const int lines[] = {kColorIDLine, kColorFileLine, kColorTitleLine, kColorKeysLine,
                         kColorMarkPrint};
    RecordingView dark;
    dark.windowColor = MakeRgb(0x2b, 0x2b, 0x2b);
    dark.windowTextColor = MakeRgb(0xee, 0xee, 0xee);
    put("[Colors]\nKeysLine=0 0 255\n");
    Settings s = settings();
    s.ReadWindowSettings(host_, dark);
    for (int i : lines) {
        SCOPED_TRACE(ColorKey(i));
        // view_ keeps the light test colours, so DefaultColor with it gives the plain blue.
        EXPECT_EQ(DefaultColor(i, view_), MakeRgb(0, 0, 255)) << "blue on a light window";
        const Rgb c = DefaultColor(i, dark);
        // 4.5 is the contrast ratio the adapted colour must reach against the dark window colour.
        EXPECT_GE(ContrastRatio(c, dark.windowColor), 4.5);
        // Bits 16 to 23 hold blue and the low byte holds red, so blue must still outweigh red
        // after the lightening.
        EXPECT_GT((c >> 16) & 0xFFu, c & 0xFFu) << "still blue";
        if (i != kColorKeysLine) {
            EXPECT_EQ(s.Colors[static_cast<std::size_t>(i)], c);
        }
    }
    EXPECT_EQ(s.Colors[kColorKeysLine], MakeRgb(0, 0, 255)) << "set in the file: kept";

    // Written under the dark palette, the unset lines go out empty and KeysLine keeps its numbers,
    // so rereading under a light window gives blue again.
    s.WriteWindowSettings(host_, dark);
    EXPECT_EQ(value("Colors", "IDLine"), "");
    EXPECT_EQ(value("Colors", "KeysLine"), "0 0 255");
    Settings light = settings();
    light.ReadWindowSettings(host_, view_);
    EXPECT_EQ(light.Colors[kColorIDLine], MakeRgb(0, 0, 255)) << "blue again on a light window";
}

TEST_F(SettingsTest, DescriptionLineOtherThanTheSystemColourIsWrittenAsNumbers) {
    Settings s = settings();
    s.ReadWindowSettings(host_, view_);
    // One step off the 16,32,48 system text colour is enough for the value to be written as
    // numbers.
    s.Colors[kColorDescriptionLine] = MakeRgb(16, 32, 49);
    s.WriteWindowSettings(host_, view_);
    EXPECT_EQ(value("Colors", "DescriptionLine"), "16 32 49");
}

// Whatever is written is read back whole, and so survives the next close as well.
TEST_F(SettingsTest, LongPathsSurviveAWriteAndARead) {
    // 88 characters and 4000 characters are both beyond the 200 that value() reads, so the check
    // rereads through Settings instead.
    const std::string longPath = "/" + std::string(88, 'p') + ".cat";
    const std::string veryLong = "/" + std::string(4000, 'q') + ".cat";
    Settings s = settings();
    s.ReadWindowSettings(host_, view_);
    s.RecentFiles = {"", longPath, veryLong, ""};
    s.Record.SectionDir = "/" + std::string(77, 's');
    s.WriteWindowSettings(host_, view_);
    s.WriteStartupSettings(host_);

    Settings again = settings();
    again.ReadWindowSettings(host_, view_);
    again.ReadStartupSettings(host_);
    EXPECT_EQ(again.RecentFiles[0], "");
    EXPECT_EQ(again.RecentFiles[1], longPath);
    EXPECT_EQ(again.RecentFiles[2], veryLong);
    EXPECT_EQ(again.Record.SectionDir, s.Record.SectionDir);
}

TEST_F(SettingsTest, WindowRoutinesPumpBeforeEachGroup) {
    put("[Colors]\nMarkGray=1 2 3\n[Recent File List]\nFile1=/a.cat\n");
    PumpWatchingHost host;
    Settings s = settings();
    std::vector<std::string> seen;
    host.onPump = [&] {
        seen.push_back(std::to_string(view_.placed.size()) + "," +
                       std::to_string(s.Colors[kColorMarkGray]) + "," + s.RecentFiles[0]);
    };
    s.ReadWindowSettings(host, view_);
    // The read pumps three times. The first pump comes before anything is placed, the second after
    // the placement but before colours, and the third after colours but before recent files.
    // 197121 is MakeRgb(1,2,3), that is 3·65536 + 2·256 + 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"0,0,", "1,0,", "1,197121,"}));

    seen.clear();
    host.onPump = [&] {
        seen.push_back(value("Position", "Window") + "|" + value("Colors", "MarkGray") + "|" +
                       value("Recent File List", "File1"));
    };
    s.RecentFiles[0] = "/b.cat";
    s.WriteWindowSettings(host, view_);
    // The write pumps before Position, before Colors and before the recent files. MarkGray already
    // reads "1 2 3" from the file put() wrote, and File1 changes to /b.cat only after the last
    // pump.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"<missing>|1 2 3|/a.cat", "100 100 600 300|1 2 3|/a.cat",
                                        "100 100 600 300|1 2 3|/a.cat"}));
    EXPECT_EQ(value("Recent File List", "File1"), "/b.cat");
}

TEST_F(SettingsTest, StartupRoutinesPumpBeforeEachGroup) {
    put("[Startup]\nCatPath=/c\n[Options]\nTapCISCat=0\n");
    PumpWatchingHost host;
    Settings s = settings();
    std::vector<std::string> seen;
    host.onPump = [&] {
        seen.push_back(s.Record.CatalogDir + "," + std::to_string(s.Record.TapCIS));
    };
    s.ReadStartupSettings(host);
    // The read pumps twice, before [Startup] and before [Options]. TapCIS still holds its default
    // of one at the second pump and becomes 0 only after it.
    EXPECT_EQ(seen, (std::vector<std::string>{",1", "/c,1"}));
    EXPECT_EQ(s.Record.TapCIS, 0);

    seen.clear();
    s.Record.CatalogDir = "/d";
    s.Record.TapCIS = 1;
    host.onPump = [&] {
        seen.push_back(value("Startup", "CatPath") + "," + value("Options", "TapCISCat"));
    };
    s.WriteStartupSettings(host);
    // The write also pumps before each of its two groups. The file shows the old TapCISCat at both
    // pumps, so that key is written after the second one.
    EXPECT_EQ(seen, (std::vector<std::string>{"/c,0", "/d,0"}));
    EXPECT_EQ(value("Options", "TapCISCat"), "1");
}

// Memory that runs out while the settings are read ends the program during start-up (703),
// and is reported without ending it afterwards (679); it never escapes as an exception.
TEST_F(SettingsTest, AMemoryShortageIsReportedNotThrown) {
    // Every read from the profile throws bad_alloc, so each routine that reads the file meets the
    // shortage.
    class ThrowingFileSystem : public FaultFileSystem {
    public:
        int read(Handle, void*, std::size_t, std::size_t&) override { throw std::bad_alloc(); }
    } throwing;
    put("[Startup]\nCatPath=/c\n");
    Settings s{ProfileFile(path_, throwing)};
    s.ReadStartupSettings(host_);
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].text.substr(0, 19), "Insufficient memory");
    EXPECT_NE(host_.boxes[0].caption.find("#703"), std::string::npos) << host_.boxes[0].caption;
    // During start-up the shortage is reported as #703 and the host is asked to quit.
    EXPECT_TRUE(host_.quitRequested);

    FakeHost later;
    // With StartingUp cleared, the window read and write each report #679 once and the program
    // goes on. The file still holds /c, so no write got through.
    s.StartingUp = false;
    s.ReadWindowSettings(later, view_);
    s.WriteWindowSettings(later, view_);
    ASSERT_EQ(later.boxes.size(), 2u);
    for (const FakeHost::Box& box : later.boxes) {
        EXPECT_NE(box.caption.find("#679"), std::string::npos) << box.caption;
    }
    EXPECT_FALSE(later.quitRequested);
    EXPECT_EQ(value("Startup", "CatPath"), "/c");
}

// SHELVO_INI=/dev/null once turned the device into a settings file at close. Now the device
// stays, the defaults are used, and closing says once why nothing was kept.
TEST_F(SettingsTest, ASettingsPathThatIsADeviceIsLeftAloneWithOneMessage) {
    // A character device and a FIFO are both given as the settings path.
    for (const test::Special kind : {test::Special::NullDevice, test::Special::Fifo}) {
        const std::string device = tmp_.file(std::string("dev-") + test::specialName(kind));
        ASSERT_TRUE(test::makeSpecial(kind, device));
        FakeHost host;
        Settings s{ProfileFile(device)};
        s.ReadWindowSettings(host, view_);
        s.ReadStartupSettings(host);
        EXPECT_TRUE(host.boxes.empty()) << "start-up goes on with the defaults";
        s.WriteWindowSettings(host, view_);
        s.WriteStartupSettings(host);
        // Reading is silent, but the two writes together give exactly one box. The box names the
        // device, and the device keeps its kind.
        ASSERT_EQ(host.boxes.size(), 1u) << test::specialName(kind);
        EXPECT_EQ(host.boxes[0].text.substr(0, 18), "Not a regular file");
        EXPECT_NE(host.boxes[0].text.find(device), std::string::npos);
        EXPECT_EQ(test::kindAt(device), kind == test::Special::Fifo ? 'p' : 'c');
    }
}

// A settings file far beyond the bound is left whole, and closing says why nothing was kept.
TEST_F(SettingsTest, AnOversizedSettingsFileIsLeftWholeWithOneMessage) {
    // One byte over kMaxSize of padding after a valid Window key.
    const std::string big = "[Position]\nWindow=1 2 3 4\n" +
                            std::string(static_cast<std::size_t>(ProfileFile::kMaxSize) + 1, ';');
    put(big);
    Settings s = settings();
    s.ReadWindowSettings(host_, view_);
    ASSERT_EQ(view_.placed.size(), 1u);
    // The stored 1 2 3 4 is ignored, and the placement is a default-constructed WindowPlacement.
    EXPECT_TRUE(samePlacement(view_.placed[0], WindowPlacement{})) << "the defaults";
    s.WriteWindowSettings(host_, view_);
    s.WriteStartupSettings(host_);
    ASSERT_EQ(host_.boxes.size(), 1u);
    // The two writes give a single "File too large" box, and the file's bytes stay exactly as they
    // were.
    EXPECT_EQ(host_.boxes[0].text.substr(0, 14), "File too large");
    std::ifstream in(path_, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), big);
}

// Kept within the available screen, as desktop programs restore their windows.
TEST(FitPlacement, KeepsTheWindowOnTheAvailableScreen) {
    // The area starts at 0,30 and is 1920 by 1050. The minimum size passed is 200 by 100.
    const ScreenArea area{0, 30, 1920, 1050};
    struct Case {
        WindowPlacement stored;
        WindowPlacement fitted;
    };
    // In the fourth case the window is moved back onto the area: 1920−600 gives left 1320, and
    // 30+1050−300 gives top 780. A 1 by −20 size is raised to the 200 by 100 minimum. The extreme
    // int values must clamp to the area without overflowing.
    const Case cases[] = {
        {{100, 100, 600, 300}, {100, 100, 600, 300}},
        {{0, 0, 40000, 40000}, {0, 30, 1920, 1050}},
        {{10000, 10000, 10000, 10000}, {0, 30, 1920, 1050}},
        {{1800, 1000, 600, 300}, {1320, 780, 600, 300}},
        {{-5000, -5000, 600, 300}, {0, 30, 600, 300}},
        {{100, 100, 1, -20}, {100, 100, 200, 100}},
        {{2147483647, -2147483647 - 1, 2147483647, 2147483647}, {0, 30, 1920, 1050}},
    };
    for (const Case& c : cases) {
        const WindowPlacement p = FitPlacement(c.stored, area, 200, 100);
        EXPECT_TRUE(samePlacement(p, c.fitted))
            << c.stored.left << " " << c.stored.top << " " << c.stored.width << " "
            << c.stored.height << " gave " << p.left << " " << p.top << " " << p.width << " "
            << p.height;
    }
    // A second screen to the left has negative coordinates.
    const WindowPlacement left = FitPlacement({-1500, 0, 800, 600}, {-1280, 0, 1280, 1024}, 0, 0);
    // −1500 lies left of the area's −1280 edge, so the window is moved to that edge and keeps its
    // size.
    EXPECT_TRUE(samePlacement(left, {-1280, 0, 800, 600}));
    // Without a screen to fit to, the stored placement stands.
    EXPECT_TRUE(samePlacement(FitPlacement({1, 2, 3, 4}, {}, 200, 100), {1, 2, 3, 4}));
}

}  // namespace
}  // namespace shelvo
