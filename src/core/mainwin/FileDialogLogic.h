#pragma once

#include <string>

#include "shell/platform/FileSystem.h"
#include "shell/text/Messages.h"
#include "shell/ui/Host.h"

namespace shelvo {

// What pressing OK in a file dialog leads to.
enum class FileOkAction {
    Invalid,   // not a usable path: beep, select the box's text again, stay open
    Refresh,   // a mask or a directory: list `directory` with `mask`, stay open
    StayOpen,  // a box was shown about the file; select the box's text, stay open
    Accept,    // close with OK; `path` is the chosen full path
};

struct FileOkResult {
    FileOkAction action = FileOkAction::Invalid;
    std::string path;
    std::string directory;
    std::string mask;
};

// The common check of both dialogs: a text ending in "/", a text whose last part holds "*" or
// "?", and a text naming a directory change the listed directory (and mask); anything else
// becomes a full path relative to currentDir. "~" alone or before a "/" is the home
// directory, as in the shell ("~user" is not expanded). Paths keep their case.
FileOkResult ResolveFileText(const std::string& typed, const std::string& currentDir,
                             const std::string& currentMask, FileSystem& fs);

// File Open's OK: the common check, then a file that does not exist is reported with its
// MS-DOS error code and path (through ReportMessage) and the dialog stays open.
FileOkResult FileOpenOk(const std::string& typed, const std::string& currentDir,
                        const std::string& currentMask, FileSystem& fs, MessageReporter& reporter);

// File Save As's OK: the common check, then an existing file is guarded: a write-protected
// one gets a box and keeps the dialog open, any other one asks "Ok to OVERWRITE?". These two
// boxes go straight to the host, so they leave LastAnswer alone.
FileOkResult FileSaveAsOk(const std::string& typed, const std::string& currentDir,
                          const std::string& currentMask, FileSystem& fs, Host& host);

// Whether the dialogs list a file or directory of this name. Hidden entries (a leading ".")
// are listed neither as files nor as directories, as the desktop's own dialogs do; typing the
// name reaches them all the same. ".." is listed: it is the way up.
bool ListedInDialog(const std::string& name);

// Whether a file name matches a mask of "*" and "?" wildcards. Case is ignored, since
// catalogs copied from DOS are often named in capitals.
bool MatchesMask(const std::string& name, const std::string& mask);

}  // namespace shelvo
