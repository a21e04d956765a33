#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/FileSystem.h"

namespace shelvo {

// Where the settings file lives and whether its directory may be created on the first write.
// A file named by SHELVO_INI is taken as given: its directory is never created.
struct ProfileLocation {
    std::string path;
    bool createDirectory = false;
};

// A Windows-style profile file ("[Section]" lines and "key=value" lines) at a path. Section
// and key names match without regard to case (ASCII). The file is read afresh by every call,
// as the profile service did, so several holders of the same path never disagree. Writes
// keep every other line (unknown sections and keys, comments, blank lines) byte for byte and
// replace the file through a temporary file, so a crash never leaves half a settings file.
// Nothing here reports to the user: a missing file reads as defaults, a failed write is only
// returned.
class ProfileFile {
public:
    explicit ProfileFile(std::string path, FileSystem& fs = realFileSystem(),
                         bool createDirectory = false);

    // SHELVO_INI when set; else fileName in $XDG_CONFIG_HOME/shelvo, else in
    // ~/.config/shelvo.
    static ProfileLocation settingsLocation(const std::string& fileName);

    // The value of the key, or defaultValue when the section or the key is missing; either
    // is cut to bufferSize - 1 characters (nothing for a buffer size of 0).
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

private:
    // The whole file in content; true with empty content for a missing file.
    bool load(std::string& content) const;
    bool replace(const std::string& content) const;

    std::string path_;
    FileSystem* fs_;
    bool createDirectory_;
};

}  // namespace shelvo
