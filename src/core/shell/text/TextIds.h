#pragma once

#include <cstddef>

namespace shelvo {

// The raw entry of the numbered-text table, before the "!" continuation rule; null when the
// number has no text. LoadText is the way to read a text; this is its source.
const char* TextTableEntry(int id);

using TextLookup = const char* (*)(int id);

// The "!" rule of LoadText: text id goes into buf (size bytes, always terminated); a text
// that begins with "!" loses it and the next number is appended the same way. A number with
// no text ends the join, and so does a full buffer.
void JoinTexts(TextLookup lookup, int id, char* buf, std::size_t size);

// Numbered texts that code refers to by name.
constexpr int kTxtCaption = 1;             // "-- Shelvo --  " (two trailing blanks)
constexpr int kTxtLibHeader = 6;           // "LIB "
constexpr int kTxtLibField = 7;            // "Lib:"
constexpr int kTxtLibrariesMarker = 8;     // "Libraries Available:"
constexpr int kTxtLibraryLabel = 9;        // "Library:  "
constexpr int kTxtMaskTapCis = 10;         // "*.cat"
constexpr int kTxtTempTemplate = 12;       // "SHLVXXXXXX"
constexpr int kTxtZero = 13;               // "0"
constexpr int kTxtCountSample = 14;        // "0000"
constexpr int kTxtLibrarySample = 15;      // 25 zeros
constexpr int kTxtWideSample = 16;         // the widest status field
constexpr int kTxtSessionLabel = 17;       // "Session:"
constexpr int kTxtOfSeparator = 18;        // " \ "
constexpr int kTxtCountLabel = 19;         // "Count:"
constexpr int kTxtFileList = 20;           // "File List"
constexpr int kTxtIniName = 21;            // "shelvo.ini"
constexpr int kTxtRequestLibLine = 24;     // "DL %i"
constexpr int kTxtRequestBrowseLine = 25;  // "BRO/LIB:ALL/LONG %s"
constexpr int kTxtRequestDownload = 26;    // "DOW /PROTO:B"
constexpr int kTxtMaskWinCis = 28;         // "*.lbr"

constexpr int kTxtComposition = 499;  // "%s\r\r%s"
constexpr int kTxtFatalTail = 502;    // "Application error - terminating Shelvo."
constexpr int kTxtCancelTail = 504;   // "Canceling operation."
// The text of MS-DOS extended error code c (1 to 88) is kTxtDosErrorBase + 2 * c.
constexpr int kTxtDosErrorBase = 499;
constexpr int kTxtSectionMissing = 707;   // "  Section file missing"
constexpr int kTxtLibNameNotFound = 709;  // "  Lib name not found"
constexpr int kTxtUnknownError = 733;     // "Unknown error%s"

// The MSL download script: the header runs from kTxtMslHeaderFirst in steps of kTxtMslStep up
// to the "FINIS" text, the block of one file likewise from kTxtMslBlockFirst; the texts
// kTxtMslFileName and kTxtMslLocalName are followed by data, not by a line end.
constexpr int kTxtMslStep = 5;
constexpr int kTxtMslHeaderFirst = 1000;
constexpr int kTxtMslHeaderLast = 1120;
constexpr int kTxtMslBlockFirst = 1130;
constexpr int kTxtMslFileName = 1160;      // "S " then the file name
constexpr int kTxtMslFileNameEnd = 1170;   // "^M"
constexpr int kTxtMslLocalName = 1205;     // "S " then the download path and file name
constexpr int kTxtMslLocalNameEnd = 1215;  // "^M"
constexpr int kTxtMslBlockLast = 1250;
constexpr int kTxtMslLogoff = 1260;  // "S off^M"
constexpr const char* kMslFinis = "FINIS";

}  // namespace shelvo
