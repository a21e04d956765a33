#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/platform/FileSystem.h"

namespace shelvo {

// Where the settings file lives and whether its directory may be created on the first write.
// A file named by SHELVO_INI is taken as given: its directory is never created.
struct ProfileLocation {
    std::string path;
    bool createDirectory = false;
};

// A Windows-style profile file ("[Section]" lines and "key=value" lines) at a path. Section
// and key names match without regard to case (ASCII). Every call sees the file as it is on
// disk, as the profile service did, so several holders of the same path never disagree: the
// text read last is kept only while the file's size, times and inode stay the same, so a
// batch of reads loads it once, and a change by another program is still seen by the next
// call. Writes keep every other line (unknown sections and keys, comments, blank lines) byte
// for byte and replace the file safely (SafeReplacement), so a crash never leaves half a
// settings file and nothing but a regular file is ever replaced.
// Nothing here reports to the user: a missing, unreadable or oversized file reads as
// defaults, a failed write is only returned; lastError() tells the caller why.
class ProfileFile {
public:
    explicit ProfileFile(std::string path, FileSystem& fs = realFileSystem(),
                         bool createDirectory = false);

    // A settings file of this program is a few kilobytes; a larger file is not read (its
    // values are the defaults) and not written (it would lose what was not read).
    static constexpr std::int64_t kMaxSize = 1 << 20;
    // The value of no length limit for readString.
    static constexpr std::size_t kWhole = static_cast<std::size_t>(-1);

    // SHELVO_INI when set; else fileName in $XDG_CONFIG_HOME/shelvo, else in
    // ~/.config/shelvo.
    static ProfileLocation settingsLocation(const std::string& fileName);

    // The value of the key, or defaultValue when the section or the key is missing; either
    // is cut to bufferSize - 1 characters (nothing for a buffer size of 0, nothing cut for
    // kWhole).
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue, std::size_t bufferSize) const;
    // defaultValue when the key is missing; otherwise the number its leading decimal digits
    // form (0 when it has none, capped at the largest int).
    int readInt(std::string_view section, std::string_view key, int defaultValue) const;
    // Replaces the key's value or adds the key, creating the section and the file when
    // missing. A name or value containing CR or LF is refused (false, file untouched): it
    // would end the line and could plant keys or sections. false also when the existing
    // file cannot be read (writing then would lose its other settings) or replaced.
    bool writeString(std::string_view section, std::string_view key, std::string_view value);
    // Several keys of one section in one replacement of the file, as if written one after
    // the other; a pair with a line break is skipped (and makes the result false).
    bool writeStrings(std::string_view section,
                      const std::vector<std::pair<std::string, std::string>>& pairs);

    const std::string& path() const { return path_; }
    // Whether there is a file (or anything else) under the settings path.
    bool exists() const { return fs_->exists(path_); }
    // The code of the last failure to read or replace the file, 0 after a success: a DOS
    // error code, kMsgNotRegularFile, 8 when memory ran short, kTooLarge for a file over
    // kMaxSize.
    int lastError() const { return lastError_; }
    static constexpr int kTooLarge = -1;
    // Whether memory ran short in any call so far.
    bool memoryShort() const { return memoryShort_; }

private:
    // The whole file; an empty text for a missing file; null when it cannot be read.
    const std::string* load() const;
    bool replace(const std::string& content);
    void noteNoMemory() const;

    std::string path_;
    FileSystem* fs_;
    bool createDirectory_;
    mutable int lastError_ = 0;
    mutable bool memoryShort_ = false;
    // The text read last and the status it was read under; valid only while trusted.
    mutable std::string cached_;
    mutable FileStatus cachedStatus_;
    mutable bool cacheTrusted_ = false;
};

}  // namespace shelvo
