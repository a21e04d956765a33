#pragma once

// Every menu item, accelerator key and action-bar button is a numbered command; the GUI maps
// its actions to these numbers and core decides what each one does.
namespace shelvo {

constexpr int kCmdOpen = 24330;
constexpr int kCmdSave = 24333;
constexpr int kCmdSaveAs = 24334;
constexpr int kCmdWriteDL = 24305;
constexpr int kCmdFileList = 24310;  // grayed placeholder of the recent files
constexpr int kCmdRecent1 = 24311;   // 24311 to 24314: the recent-file places
constexpr int kCmdRecent4 = 24314;
constexpr int kCmdExit = 24340;
constexpr int kCmdCopy = 23800;
constexpr int kCmdFind = 24201;
constexpr int kCmdSearchAgain = 24200;
constexpr int kCmdMarkDownload = 24001;
constexpr int kCmdMarkDelete = 24002;
constexpr int kCmdMarkDuplicates = 24003;    // Mark, "Duplicates for Deletion"
constexpr int kCmdMarkSuperseded = 24004;    // Mark, "Superseded for Deletion"
constexpr int kCmdClearDeleteMarks = 24005;  // Mark, "Clear Delete Marks"
constexpr int kCmdSortStandard = 24100;
constexpr int kCmdSortDate = 24101;
constexpr int kCmdSortFilename = 24102;
constexpr int kCmdSortLibrary = 24103;
constexpr int kCmdConfigure = 23900;
constexpr int kCmdHelpIndex = 901;
constexpr int kCmdHelpKeyboard = 902;
constexpr int kCmdHelpCommands = 903;
constexpr int kCmdHelpProcedures = 904;
constexpr int kCmdAbout = 999;
constexpr int kCmdOpenCommandLine = 24301;

// Navigation and scrolling, from the accelerators and the action bar.
constexpr int kCmdScrollLeft = 24285;
constexpr int kCmdScrollRight = 24287;
constexpr int kCmdScrollEnd = 24289;
constexpr int kCmdLastEntry = 24290;
constexpr int kCmdScrollHome = 24291;
constexpr int kCmdFirstEntry = 24292;
constexpr int kCmdLineDown = 24293;
constexpr int kCmdLineUp = 24295;
constexpr int kCmdPageUp = 24297;
constexpr int kCmdPrevSession = 24298;
constexpr int kCmdPageDown = 24299;
constexpr int kCmdNextSession = 24300;

}  // namespace shelvo
