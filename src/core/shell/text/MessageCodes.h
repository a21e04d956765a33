#pragma once

// The program's own message codes for ReportMessage, and the answers LastAnswer holds.
// (Codes 1 to 88 are MS-DOS extended error codes, passed with the path concerned.)
namespace shelvo {

constexpr int kDosInvalidFunction = 1;  // fatal
constexpr int kDosInvalidHandle = 6;
constexpr int kDosMemoryBlockError = 7;  // fatal

constexpr int kMsgNoMemory = 679;  // an object, buffer or dialog cannot be created
constexpr int kMsgNoSearchString = 687;
constexpr int kMsgSearchNotFound = 689;
constexpr int kMsgSearchCanceled = 691;
constexpr int kMsgDeleteMarked = 693;  // Yes/No/Cancel: write the changes?
constexpr int kMsgWriteFailed = 695;   // Yes/No: ignore anyway?
constexpr int kMsgNoEntries = 697;
constexpr int kMsgShortDescriptions = 699;
constexpr int kMsgFileUnchanged = 701;  // Yes/No: write anyway?
constexpr int kMsgNoMemoryFatal = 703;  // fatal
constexpr int kMsgReadCanceled = 705;
constexpr int kMsgNoDiskSpace = 715;
constexpr int kMsgWriteCanceled = 719;
constexpr int kMsgDownloadMarked = 727;       // Yes/No/Cancel: write the script?
constexpr int kMsgSuspectedCorruption = 731;  // Yes/No/Cancel: save without corruption?
// A device, FIFO, socket or directory where a file is read or replaced; with its name.
constexpr int kMsgNotRegularFile = 735;
// A file far larger than any of its kind (a settings file over its bound); with its name.
constexpr int kMsgFileTooLarge = 737;
// A file of another user whose replacement could not be given its owner; with its name.
constexpr int kMsgOtherOwner = 739;
// Yes/No: the catalog on disk is no longer the file that was read; replace it all the same?
constexpr int kMsgChangedOnDisk = 741;
// A name longer than the file system takes (a backup name grows a long name); with its name.
constexpr int kMsgNameTooLong = 743;
// A chain of symbolic links that never ends; with its name.
constexpr int kMsgLinkLoop = 745;
// The backup name is taken by the backup of another file (x.cat and x.Cat share x.~at):
// replacing it would destroy that file's only backup; with the backup's name.
constexpr int kMsgOtherBackup = 747;
// A file of one's own whose group one is not in: the replacement cannot be given that group;
// with its name.
constexpr int kMsgOtherGroup = 749;
// A kept entry without a "Lib:" field of its own took its library from an entry deleted
// before it, and the catalog's format has no line that gives it back; with the entry.
constexpr int kMsgLibraryNotKept = 771;

// The texts of the Mark menu's search for duplicate or superseded entries (LoadText and
// FormatText; each "%s" is a number or one of the two kinds). Where a text has a one and a
// many form, the many form is the next number.
constexpr int kTxtFindingDuplicates = 780;    // the progress window's caption
constexpr int kTxtDuplicatesSearching = 781;  // its middle line, short enough to show whole
constexpr int kTxtSupersededSearching = 782;
constexpr int kTxtKindDuplicate = 783;
constexpr int kTxtKindSuperseded = 784;
constexpr int kTxtMarkSearchCanceled = 785;  // %s: the kind
constexpr int kTxtMarkNoneFound = 786;       // %s: the kind
constexpr int kTxtEntryCount = 787;          // %s: one; 788 for any other count
constexpr int kTxtGroupCount = 789;          // %s: one; 790 for any other count
constexpr int kTxtMarkedInGroups = 791;      // entries, groups, the kind
constexpr int kTxtMarkedAlready = 792;       // %s: one; 793 for any other count

// LastAnswer after a report.
constexpr int kAnswerCancel = 2;  // OK acknowledged, or Cancel in a Yes/No/Cancel box
constexpr int kAnswerFatal = 3;
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;

}  // namespace shelvo
