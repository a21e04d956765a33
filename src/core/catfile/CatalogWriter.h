#pragma once

#include <cstdint>
#include <string>

#include "model/Catalog.h"
#include "shell/platform/FileSystem.h"
#include "shell/platform/SafeSave.h"
#include "shell/text/Messages.h"
#include "shell/ui/Host.h"

namespace shelvo {

// Everything a save needs besides the catalog it writes.
struct WriterEnv {
    Host& host;
    MessageReporter& messages;
    FileSystem& fs;
    bool tapcis;                       // the configured catalog type decides the framing
    bool retainBackups;                // keep the previous file under the backup name
    std::string currentFile;           // the loaded catalog's file; its extension names the backup
    std::int32_t deleteCount;          // entries marked for deletion
    std::int16_t suspectedCorruption;  // the reader found damage
    // The loaded file as it was when it was read, when the caller knows it: a save over it
    // first checks that the file on disk is still that one (same file, size and time of
    // change) and asks before replacing a file that someone else changed meanwhile.
    const FileStatus* readStatus = nullptr;
    // An earlier save of this catalog made its backup: keep that one (the catalog as it was
    // opened) instead of replacing it with what the earlier save wrote.
    bool keepBackup = false;
    // The caller's hold on the target, taken before it read what its changes are based on
    // (a purge); without one the save takes its own for the time of the save (the window).
    FileHold* hold = nullptr;
};

// Progress texts of a save.
inline constexpr const char* kWritingCaption = "-- Writing --";
inline constexpr const char* kCatalogWriting = "Catalog...";

// The text is handed to the file in blocks of about this size: one write per entry would
// make a big catalog's save a matter of hundreds of thousands of calls.
inline constexpr std::size_t kWriteBlock = std::size_t{1} << 20;

// Writes the catalog's entries that are not marked for deletion, in the order of the entry
// array (the caller has put it in Standard order), with their session and library framing, to
// target through a temporary file that then replaces it (keeping a backup when asked).
// Every writer of a catalog saves through here, under one protocol: the target is held from
// the read the changes are based on (the caller's hold) or at least from the start of the save
// until the commit, so two writers never both replace it; another holder makes the save fail
// with 32. Just before the commit the file on disk must still be the version the changes are
// based on (readStatus when saving over the loaded file, else what the hold found): when it is
// not, the person is asked (#741, No by default), and the command line, which cannot answer,
// refuses. Yes keeps the file replaced as the backup, since it holds what someone else added.
// Saving the loaded file itself when nothing changed asks first whether to write anyway; No
// counts as success with nothing written. No name is taken relative to the current directory
// after the start: a relative target or current file is made absolute first, so the save
// depends on nothing else changing the process's directory. Gives false when writing failed or was
// cancelled, after the failure has been reported; the target then holds its old bytes.
bool WriteCatalog(Catalog& catalog, WriterEnv& env, const std::string& target);

}  // namespace shelvo
