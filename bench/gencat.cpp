// gencat: writes a realistic TapCIS or WinCIS catalog of a given size, the same bytes for
// the same arguments, for benchmarks and for trying the program on big files.
//
//   gencat [--wincis] [--seed N] [--damage] [--shape listing|captures|sessions] [--sec FILE]
//          SIZE OUTPUT
//
// SIZE is a number of bytes with an optional K, M or G. The shapes:
//   listing   (the default) captures of 50 to 400 entries from one library each;
//             descriptions of 1 to 9 lines; with --damage, about one entry in 40 gets a stray
//             control or high byte and one in 2,000 is longer than 1,000 characters.
//   captures  what years of short sessions leave behind: captures of 1 to 12 entries, a
//             library header every few entries, stray text between entries, damaged and cut
//             lines, captures whose lines end in CR only or in a mix of CR LF, CR and LF, and
//             descriptions from none to 30 lines (some entries then exceed 1,000 characters).
//   sessions  nothing but WinCIS session header lines, for the memory a session costs.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        // splitmix64: small, fast and the same everywhere.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }

private:
    std::uint64_t state_;
};

const char* const kWords[] = {
    "archive",   "utility",       "shareware",   "version",
    "update",    "fixes",         "the",         "for",
    "with",      "directory",     "files",       "program",
    "disk",      "memory",        "printer",     "modem",
    "driver",    "screen",        "batch",       "menu",
    "editor",    "viewer",        "compression", "network",
    "windows",   "DOS",           "runs",        "under",
    "requires",  "and",           "of",          "a",
    "is",        "new",           "release",     "registration",
    "support",   "documentation", "included",    "source",
    "code",      "Turbo",         "Pascal",      "C",
    "assembler", "fast",          "small",       "VGA",
    "EGA",       "mouse",         "keyboard",    "sound",
    "card",      "backup",        "restore",     "tape",
};
const char* const kTypes[] = {"Bin", "Bin", "Bin", "Asc"};
const char* const kExts[] = {"ZIP", "ZIP", "ZIP", "EXE", "ARC", "LZH", "TXT", "COM", "ARJ"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLibraries[] = {
    "General/Help",
    "New Uploads",
    "Utilities",
    "Programming",
    "Hardware",
    "Communications",
    "Games",
    "Graphics",
    "Windows",
    "Disk/Hard Drive",
    "Printers",
    "Networks",
    "Sound/MIDI",
    "OS/2",
    "Business",
    "Education",
    "Desktop Publishing",
    "Viruses/Security",
    "Text Files",
    "Archivers",
    "Shells/Menus",
};
constexpr int kLibraryCount = sizeof kLibraries / sizeof kLibraries[0];

std::string word(Random& r) { return kWords[r.below(sizeof kWords / sizeof kWords[0])]; }

std::string date(Random& r) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%s-%02d", r.between(1, 28), kMonths[r.below(12)],
                  r.between(88, 96));
    return buf;
}

std::string fileName(Random& r) {
    std::string name;
    const int length = r.between(3, 8);
    for (int i = 0; i < length; ++i) {
        name += static_cast<char>(i > 0 && r.below(4) == 0 ? '0' + r.below(10) : 'A' + r.below(26));
    }
    return name + "." + kExts[r.below(sizeof kExts / sizeof kExts[0])];
}

std::string entry(Random& r, int library, bool damage) {
    char id[48];
    std::snprintf(id, sizeof id, "[%d,%d]", r.between(70000, 76999), r.between(1, 4999));
    std::string t = std::string(id) + "  Lib: " + std::to_string(library) + "\r\n";
    const std::string d1 = date(r);
    t += fileName(r) + "/" + kTypes[r.below(4)] +
         "  Bytes: " + std::to_string(r.between(300, 900000)) +
         ", Count: " + std::to_string(r.between(0, 6000)) + ", " + d1;
    if (r.below(4) == 0) t += "(" + date(r) + ")";
    t += "\r\n\r\n   Title   : ";
    for (int i = r.between(3, 8); i > 0; --i) t += word(r) + (i > 1 ? " " : "");
    t += "\r\n   Keywords:";
    for (int i = r.between(2, 7); i > 0; --i) t += " " + word(r);
    t += "\r\n\r\n";
    const bool overLong = damage && r.below(2000) == 0;
    const int lines = overLong ? 20 : r.between(1, 9);
    for (int l = 0; l < lines; ++l) {
        std::string line = "  ";
        const int width = r.between(40, 74);
        while (static_cast<int>(line.size()) < width) line += " " + word(r);
        if (damage && r.below(40 * lines) == 0) {
            const char bad[] = {'\x1a', '\x00', '\x07', '\x82', '\xe9', '\x1b'};
            line[static_cast<std::size_t>(r.below(static_cast<int>(line.size())))] =
                bad[r.below(6)];
        }
        t += line + "\r\n";
    }
    t += "\r\n";
    return t;
}

// Line ends of a capture in the captures shape: most are CR LF, some captures CR only, some a
// mix in which a few lines end in a lone LF (which joins them to the next line).
enum class Ends { CrLf, Cr, Mixed };

std::string lineEnd(Random& r, Ends ends) {
    switch (ends) {
        case Ends::CrLf:
            return "\r\n";
        case Ends::Cr:
            return "\r";
        case Ends::Mixed:
            break;
    }
    const int pick = r.below(20);
    return pick < 12 ? "\r\n" : pick < 18 ? "\r" : "\n";
}

// Descriptions of very different lengths: most short, some long, a few over the entry limit.
int descriptionLines(Random& r) {
    const int pick = r.below(100);
    if (pick < 10) return 0;
    if (pick < 55) return r.between(1, 2);
    if (pick < 85) return r.between(3, 6);
    if (pick < 98) return r.between(7, 12);
    return r.between(13, 30);
}

std::string shortCaptureEntry(Random& r, int library, Ends ends) {
    std::string t;
    auto line = [&](const std::string& text) { t += text + lineEnd(r, ends); };
    char id[48];
    std::snprintf(id, sizeof id, "[%d,%d]", r.between(70000, 76999), r.between(1, 4999));
    line(std::string(id) + (r.below(10) == 0 ? "" : "  Lib: " + std::to_string(library)));
    std::string fileLine = fileName(r) + "/" + kTypes[r.below(4)] +
                           "  Bytes: " + std::to_string(r.between(300, 900000)) +
                           ", Count: " + std::to_string(r.between(0, 6000)) + ", " + date(r);
    if (r.below(4) == 0) fileLine += "(" + date(r) + ")";
    // Damaged lines: cut short where the connection dropped, or holding line noise.
    if (r.below(30) == 0) fileLine.resize(static_cast<std::size_t>(r.between(3, 20)));
    line(fileLine);
    if (r.below(50) == 0) return t;  // the rest of the entry was lost
    line("");
    std::string title = "   Title   : ";
    for (int i = r.between(1, 10); i > 0; --i) title += word(r) + (i > 1 ? " " : "");
    line(title);
    std::string keys = "   Keywords:";
    for (int i = r.between(0, 9); i > 0; --i) keys += " " + word(r);
    line(keys);
    line("");
    for (int l = descriptionLines(r); l > 0; --l) {
        std::string text = r.below(3) == 0 ? "" : "  ";
        const int width = r.between(5, 78);
        while (static_cast<int>(text.size()) < width) text += " " + word(r);
        if (r.below(25) == 0) {
            const char bad[] = {'\x1a', '\x00', '\x07', '\x82', '\xe9', '\x1b', '\xff', '\t'};
            for (int n = r.between(1, 6); n > 0; --n) {
                text[static_cast<std::size_t>(r.below(static_cast<int>(text.size())))] =
                    bad[r.below(8)];
            }
        }
        line(text);
    }
    for (int n = r.between(0, 3); n > 0; --n) line("");
    return t;
}

// One capture of the captures shape: its header, a few entries, now and then stray text.
std::string shortCapture(Random& r, bool wincis, int& session) {
    const int library = r.below(kLibraryCount);
    const int pick = r.below(25);
    const Ends ends = pick < 20 ? Ends::CrLf : pick < 23 ? Ends::Cr : Ends::Mixed;
    std::string block;
    if (wincis) {
        block += "<Forum IBMNET, library " + std::to_string(library) + ", capture " +
                 std::to_string(++session) + " " + date(r) + ">" + lineEnd(r, ends) +
                 lineEnd(r, ends);
    } else {
        block += "LIB " + std::to_string(library) + lineEnd(r, ends) + "!LONG!" + lineEnd(r, ends) +
                 lineEnd(r, ends);
    }
    for (int n = r.between(1, 12); n > 0; --n) {
        if (r.below(15) == 0) block += "Press <CR> for more !" + lineEnd(r, ends);
        block += shortCaptureEntry(r, library, ends);
    }
    if (!wincis) block += "LIB " + std::to_string(library) + " !\b" + lineEnd(r, ends);
    return block;
}

std::uint64_t parseSize(const char* text) {
    char* end = nullptr;
    std::uint64_t n = std::strtoull(text, &end, 10);
    switch (*end) {
        case 'k':
        case 'K':
            n <<= 10;
            break;
        case 'm':
        case 'M':
            n <<= 20;
            break;
        case 'g':
        case 'G':
            n <<= 30;
            break;
        default:
            break;
    }
    return n;
}

int usage() {
    std::fputs(
        "usage: gencat [--wincis] [--seed N] [--damage] [--shape listing|captures|sessions]\n"
        "              [--sec FILE] SIZE OUTPUT\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool wincis = false;
    bool damage = false;
    std::string shape = "listing";
    std::uint64_t seed = 1993;
    const char* secFile = nullptr;
    const char* operands[2] = {};
    int operandCount = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--wincis") {
            wincis = true;
        } else if (a == "--damage") {
            damage = true;
        } else if (a == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--shape" && i + 1 < argc) {
            shape = argv[++i];
            if (shape != "listing" && shape != "captures" && shape != "sessions") return usage();
        } else if (a == "--sec" && i + 1 < argc) {
            secFile = argv[++i];
        } else if (operandCount < 2 && a.rfind("--", 0) != 0) {
            operands[operandCount++] = argv[i];
        } else {
            return usage();
        }
    }
    if (operandCount != 2) return usage();
    const std::uint64_t target = parseSize(operands[0]);

    std::FILE* out = std::fopen(operands[1], "wb");
    if (!out) {
        std::perror(operands[1]);
        return 1;
    }
    Random r(seed);
    std::uint64_t written = 0;
    std::string block;
    int session = 0;
    while (written < target) {
        if (shape == "sessions") {
            // Session headers alone: every line a WinCIS capture's title, none with entries.
            for (int n = 0; n < 1000 && written + block.size() < target; ++n) {
                block += "<Forum IBMNET, library " + std::to_string(r.below(kLibraryCount)) +
                         ", capture " + std::to_string(++session) + " " + date(r) + ">\r\n";
            }
        } else if (shape == "captures") {
            for (int n = 0; n < 50 && written + block.size() < target; ++n) {
                block += shortCapture(r, wincis, session);
            }
        }
        if (shape != "listing") {
            written += block.size();
            if (std::fwrite(block.data(), 1, block.size(), out) != block.size()) {
                std::perror(operands[1]);
                return 1;
            }
            block.clear();
            continue;
        }
        const int library = r.below(kLibraryCount);
        if (wincis) {
            block += "<Forum IBMNET, library " + std::to_string(library) + ", capture " +
                     std::to_string(++session) + " " + date(r) + ">\r\n\r\n";
        } else {
            block += "LIB " + std::to_string(library) + "\r\n!LONG!\r\n\r\n";
        }
        for (int n = r.between(50, 400); n > 0 && written + block.size() < target; --n) {
            block += entry(r, library, damage);
        }
        if (!wincis) block += "LIB " + std::to_string(library) + " !\b\r\n";
        written += block.size();
        if (std::fwrite(block.data(), 1, block.size(), out) != block.size()) {
            std::perror(operands[1]);
            return 1;
        }
        block.clear();
    }
    if (!wincis && shape != "sessions" && std::fputs("\r\n", out) < 0) return 1;
    if (std::fclose(out) != 0) {
        std::perror(operands[1]);
        return 1;
    }

    if (secFile) {
        std::FILE* sec = std::fopen(secFile, "wb");
        if (!sec) {
            std::perror(secFile);
            return 1;
        }
        std::fputs("IBMNET  IBM Users Network\r\n\r\nLibraries Available:\r\n", sec);
        for (int i = 0; i < kLibraryCount; ++i) std::fprintf(sec, "%2d %s\r\n", i, kLibraries[i]);
        std::fclose(sec);
    }
    return 0;
}
