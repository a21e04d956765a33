/*
 * Answers each lookup of a numbered text from three constant tables. TextTableEntry checks the two
 * texts that sit among the MS-DOS error texts first, then finds an error text by arithmetic on its
 * number, and otherwise binary-searches the main table, which is why that table must stay in
 * ascending order. Compile-time checks hold the error table at one text per code 1 to 88 and the
 * main table strictly ascending, so a wrong edit stops the build instead of returning another
 * text. The texts are string literals in namespace-scope arrays, so returned pointers stay valid
 * for the whole run.
 */
#include <algorithm>
#include <iterator>

#include "shell/text/TextIds.h"

namespace shelvo {

namespace {

// One row of a numbered table: a number and its text, looked up only by number.
struct NumberedText {
    // The number that LoadText, the message codes and the script writer ask for.
    int id;
    // Not null in any row here; JoinTexts reads it up to its terminator.
    const char* text;
};

// The program's numbered texts, in ascending order of number. At most 99 characters each;
// "\r" is the line break of a message box. The MS-DOS error texts are in kDosErrorTexts.
constexpr NumberedText kTexts[] = {
    {1, "-- Shelvo --  "},
    {6, "LIB "},
    {7, "Lib:"},
    {8, "Libraries Available:"},
    {9, "Library:  "},
    {10, "*.cat"},
    {12, "SHLVXXXXXX"},
    {13, "0"},
    {14, "0000"},
    {15, "0000000000000000000000000"},
    // A text holds at most 99 characters, so the widest status field is 99 zeros wide.
    {16,
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000"},
    {17, "Session:"},
    {18, " \\ "},
    {19, "Count:"},
    {20, "File List"},
    {21, "shelvo.ini"},
    {24, "DL %i"},
    {25, "BRO/LIB:ALL/LONG %s"},
    {26, "DOW /PROTO:B"},
    {28, "*.lbr"},

    {499, "%s\r\r%s"},

    {679, "Insufficient memory.  Terminating catalog read.%s"},
    {687, "No search string specified\rSearch was not conducted.\r%s"},
    {689, "Search string not found\r'%s'"},
    {691, "\r\r%s"},
    {693, "Items marked for deletion\r%s"},
    {694, "Write the changes to disk?"},
    {695, "Catalog write failed\rIgnoring will lose marked item information.%s"},
    {696, "Ignore anyway?"},
    {697, "No catalog entries found\rFile may not be a catalog file.%s"},
    {699, "Short descriptions found.\rCannot load catalog file.%s"},
    {701, "File is unchanged\r'%s'"},
    {702, "Write to Disk anyway?"},
    {703, "Insufficient memory%s"},
    {705, "Operator canceled\r\r%s"},
    {707, "  Section file missing"},
    {709, "  Lib name not found"},
    {715, "Insufficient disk space\rDelete some files and retry.\r%s"},
    {719, "Operator canceled\r\r%s"},
    {727, "Items marked for download\r%s"},
    {728, "Write script file to disk?"},
    {731, "Suspected file corruption\rfound reading catalog file\r%s"},
    {732, "Save without corruption?"},
    {733, "Unknown error%s"},
    {735, "Not a regular file\rLeft as it is.\r'%s'"},
    {737, "File too large\rLeft as it is.\r'%s'"},
    {739, "File of another user\rSaving it in place would change its owner.\r'%s'"},
    {741, "File changed on disk since it was read\r'%s'"},
    {742, "Replace it anyway?"},
    {743, "File name too long\r'%s'"},
    {745, "Too many symbolic links (a loop?)\r'%s'"},
    {747, "Backup of another file\rLeft as it is; nothing was saved.\r'%s'"},
    {749, "File of a group you are not in\rSaving it in place would change its group.\r'%s'"},
    {771,
     "Entry would change library\rIt takes its library from a deleted entry; keep that one.\r'%s'"},
    // The Mark menu's search for duplicate or superseded entries, and what it tells.
    {780, "-- Finding Duplicates --"},
    {781, "Duplicates..."},
    {782, "Superseded..."},
    {783, "duplicate"},
    {784, "superseded"},
    {785, "The search for %s entries was cancelled. No entry was marked."},
    {786, "No %s entries were found."},
    {787, "%s entry"},
    {788, "%s entries"},
    {789, "%s group"},
    {790, "%s groups"},
    {791, "%s marked for deletion in %s of %s entries."},
    {792, " %s more was marked already."},
    {793, " %s more were marked already."},

    // The MSL download script. Each part ends in a "FINIS" text that is never written.
    {1000, "E A TAPCIS script to automate downloads"},
    {1005, "E from the Microsoft Software Library."},
    {1010, "E A Shelvo Service."},
    {1015, ";"},
    {1020, "; Written by Shelvo from the files marked for download in a"},
    {1025, "; CompuServe library catalog.  Run it from TapCIS while online;"},
    {1030, "; it enters the Microsoft Software Library, downloads each file"},
    {1035, "; named below and stores it under the name given for it."},
    {1040, "; Lines with S send text, lines with W wait for text, ^M is Enter."},
    {1045, "; A new request from Shelvo replaces this script."},
    {1050, ";"},
    {1055, "S go msl^M"},
    {1060, ";CompuServe+                MSL-1"},
    {1065, ";"},
    {1070, ";MICROSOFT SOFTWARE LIBRARY"},
    {1075, ";"},
    {1080, "; 1 BROWSE thru files"},
    {1085, "; 2 SCAN"},
    {1090, "; 3 KEYWORD list"},
    {1095, ";"},
    {1100, "; 4 DOWNLOAD a file"},
    {1105, "; 5 READ a file"},
    {1110, ";"},
    {1115, ";Enter choice !"},
    {1120, "W ce !"},
    {1125, "FINIS"},
    {1130, ";======================================"},
    {1135, "S 4^M"},
    {1140, ";"},
    {1145, ";File name:"},
    {1150, "W ame:"},
    {1155, ";       Name of the file in MSL, followed by ^M."},
    {1160, "S "},
    {1165, "FINIS"},
    {1170, "^M"},
    {1175, "; ***************"},
    {1180, ";"},
    {1185, ";File name for your computer:"},
    {1190, "W ter:"},
    {1195, ";       Full file name where the downloaded copy"},
    {1200, ";       should go, followed by ^M.  Include any path."},
    {1205, "S "},
    {1210, "FINIS"},
    {1215, "^M"},
    {1220, "; ***************"},
    {1225, ";"},
    {1230, ";Press <CR> !"},
    {1235, "W <CR>"},
    {1240, "S ^M"},
    {1245, "W ce !"},
    {1250, ";======================================"},
    {1255, "FINIS"},
    {1260, "S off^M"},
};

// Texts 501 to 675: the MS-DOS extended error code c has the text 499 + 2 * c.
constexpr const char* kDosErrorTexts[] = {
    nullptr,
    "Invalid function code\r%s",
    "File or Path not found\r'%s'",
    "Path not found\r'%s'",
    "Too many open files\r'%s'",
    "Access denied\r'%s'",
    "Invalid handle\r'%s'",
    "Memory Control Block error\r'%s'",
    "Insufficient memory\r'%s'",
    "Invalid memory block address\r'%s'",
    "Environment error\r'%s'",
    "Invalid format\r'%s'",
    "Invalid access code\r'%s'",
    "Invalid data\r'%s'",
    "Error code not used\r'%s'",
    "Invalid drive\r'%s'",
    "Attempted delete of current directory\r'%s'",
    "Invalid operation across devices\r'%s'",
    "No more files\r'%s'",
    "Write protected\r'%s'",
    "Bad disk unit\r'%s'",
    "Drive is not ready\r'%s'",
    "Invalid disk command\r'%s'",
    "CRC error\r'%s'",
    "Invalid length in operation\r'%s'",
    "Disk seek error\r'%s'",
    "Disk is not MS-DOS\r'%s'",
    "Disk sector not found\r'%s'",
    "Printer is out of paper\r'%s'",
    "Write fault\r'%s'",
    "Read fault\r'%s'",
    "General failure\r'%s'",
    "Sharing violation\r'%s'",
    "Lock violation\r'%s'",
    "Wrong disk\r'%s'",
    "File Control Block unavailable\r'%s'",
    "Sharing buffer overflow\r'%s'",
    "Reserved error\r'%s'",  // 37
    "Reserved error\r'%s'",
    "Reserved error\r'%s'",
    "Reserved error\r'%s'",  // 40
    "Reserved error\r'%s'",
    "Reserved error\r'%s'",
    "Reserved error\r'%s'",
    "Reserved error\r'%s'",
    "Reserved error\r'%s'",  // 45
    "Reserved error\r'%s'",
    "Reserved error\r'%s'",
    "Reserved error\r'%s'",
    "Reserved error\r'%s'",  // 49
    "Network request not supported\r'%s'",
    "Remote not listening\r'%s'",
    "Duplicate name on network\r'%s'",
    "Network path not found\r'%s'",
    "Network busy\r'%s'",
    "Network device no longer exists\r'%s'",
    "Net BIOS command limit exceeded\r'%s'",
    "Net adapter error\r'%s'",
    "Incorrect network response\r'%s'",
    "Unexpected network error\r'%s'",
    "Incompatible remote adapter\r'%s'",
    "Print queue full\r%s",
    "Insufficient space for print file\r%s",
    "Print file cancelled\r%s",
    "Net name deleted\r'%s'",
    "Access denied\r'%s'",
    "Incorrect net device type\r'%s'",
    "Net name not found\r'%s'",
    "Net name limit exceeded\r'%s'",
    "Net BIOS session limit exceeded\r'%s'",
    "Temporary pause\r'%s'",
    "Net request not accepted\r'%s'",
    "Print or disk redirection paused\r'%s'",
    "Reserved error\r'%s'",  // 73
    "Reserved error\r'%s'",
    "Reserved error\r'%s'",  // 75
    "Reserved error\r'%s'",
    "Reserved error\r'%s'",
    "Reserved error\r'%s'",
    "Reserved error\r'%s'",  // 79
    "File exists\r'%s'",
    "Not Used\r'%s'",
    "Cannot make\r'%s'",
    "Int 24H failed\r'%s'",
    "Out of structures\r'%s'",
    "Already assigned\r'%s'",
    "Invalid password\r'%s'",
    "Invalid parameter\r'%s'",
    "Net write fault\r'%s'",
};

// The leading null fills index 0 so that index c holds the text of code c; the count leaves it
// out, 89 entries giving 88.
constexpr int kDosErrorCount = static_cast<int>(std::size(kDosErrorTexts)) - 1;
// Adding or removing an entry would shift every later code off 499 + 2 * c: without "Access
// denied", code 5 would show "Invalid handle".
static_assert(kDosErrorCount == 88, "one text for each MS-DOS extended error code 1 to 88");

// Texts 500 to 676 that follow the error texts and complete the messages.
constexpr NumberedText kDosNeighbours[] = {
    {502, "Application error - terminating Shelvo."},
    {504, "Canceling operation."},
};

// Evaluated at compile time; each number must be greater than the one before it.
constexpr bool ascending() {
    for (std::size_t i = 1; i < std::size(kTexts); ++i) {
        // Using >= refuses two rows of the same number too, since lower_bound would find only the
        // first and the second could never be read.
        if (kTexts[i - 1].id >= kTexts[i].id) return false;
    }
    return true;
}
// The binary search in TextTableEntry gives wrong answers on an unsorted table; this stops the
// build before that.
static_assert(ascending(), "kTexts must stay in ascending order of number");

}  // namespace

// Null for any number no table holds: 11, 500, 676 and any number above 1260, for example.
const char* TextTableEntry(int id) {
    // 502 and 504 are even, so the odd-only test below never matches them; they are found in this
    // short list.
    for (const NumberedText& t : kDosNeighbours) {
        if (t.id == id) return t.text;
    }
    int dosBase = kTxtDosErrorBase;
    // Error texts have the odd numbers 501 to 675. Code 6 is text 511: 511 - 499 = 12, even, index
    // 6, "Invalid handle\r'%s'". Number 499 fails id > dosBase, so the composition text comes from
    // kTexts and index 0 is never read.
    if (id > dosBase && id <= dosBase + 2 * kDosErrorCount && (id - dosBase) % 2 == 0) {
        return kDosErrorTexts[(id - dosBase) / 2];
    }
    const auto* end = std::end(kTexts);
    // lower_bound gives the first row whose number is not less than id; for 11 that is row 12.
    const auto* it = std::lower_bound(std::begin(kTexts), end, id,
                                      [](const NumberedText& t, int n) { return t.id < n; });
    // Only an exact match counts, so 11 gives null rather than the text of 12; a number past the
    // last row reaches end and gives null too.
    return it != end && it->id == id ? it->text : nullptr;
}

}  // namespace shelvo
