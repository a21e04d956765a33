#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/Catalog.h"
#include "shell/platform/FileSystem.h"
#include "shell/text/MessageCodes.h"
#include "shell/text/Messages.h"
#include "shell/ui/Host.h"

namespace shelvo {

// Told by the reader whenever something the catalog window shows in its status bar changed.
class ReaderObserver {
public:
    virtual ~ReaderObserver() = default;
    virtual void sessionCounterChanged() = 0;
    virtual void entryCountChanged() = 0;
    virtual void libraryChanged() = 0;
};

// An entry as the reader is about to make it.
struct EntryDraft {
    std::string_view text;  // as read, damaged bytes already blanked
    std::int16_t libNo;
    std::int32_t sessionNo;
    bool hasLibField;
    std::int32_t seqNo;  // its place in reading order
};

// Told each entry before it is made: an entry the filter does not want is counted as if it
// had been made (its place, its session and its library number count for the entries after
// it) but not made, so a reader that needs a few entries, or only figures about them, need
// not keep them all.
class EntryFilter {
public:
    virtual ~EntryFilter() = default;
    virtual bool wanted(const EntryDraft& entry) = 0;
};

// Everything a read needs besides the catalog it fills.
struct ReaderEnv {
    Host& host;
    MessageReporter& messages;
    FileSystem& fs;
    bool tapcis;                         // the configured catalog type decides the header lines
    std::string sectionDir;              // where the .sec file of the catalog is looked for
    std::int16_t& suspectedCorruption;   // the main window's flag; reset by every read
    ReaderObserver* observer = nullptr;  // may be null
    EntryFilter* filter = nullptr;       // null: every entry is made
};

// Progress texts of a read.
inline constexpr const char* kReadingCaption = "-- Reading --";
inline constexpr const char* kSectionsReading = "Sections...";
inline constexpr const char* kSectionsFound = "Sections   ";
inline constexpr const char* kSectionsNone = "Sections (None)";
inline constexpr const char* kCatalogReading = "Catalog...";

// The file is read in pieces of at most this many bytes; each piece starts again at the
// entry that was open at the end of the previous one.
inline constexpr std::size_t kChunkSize = 59999;
// Free memory that must be available before a read starts.
inline constexpr std::size_t kReadHeadroom = 120000;
// An entry longer than this is dropped and the file counts as damaged.
inline constexpr std::size_t kMaxEntryLength = 1000;
// More damaged bytes than this within one piece mark the file as damaged.
inline constexpr int kDamageLimit = 50;
// Longest session title kept, line end included.
inline constexpr std::size_t kMaxSessionTitle = 99;

// Reads a catalog file into catalog under the progress dialog: library names from the section
// file, then one entry per "[" record with its library and session numbers. The caller has
// prepared the catalog (emptied arrays and counters for a fresh open, or left them for an
// append). On failure the message has been reported already and false is returned.
bool ReadCatalog(Catalog& catalog, ReaderEnv& env, const std::string& fileName);

}  // namespace shelvo
