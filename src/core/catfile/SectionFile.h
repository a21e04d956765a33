#pragma once

#include <string>

#include "model/Catalog.h"
#include "shell/platform/FileSystem.h"
#include "shell/text/Messages.h"

namespace shelvo {

// Larger section files are treated as files without library names.
inline constexpr std::size_t kMaxSectionFileSize = 2000;
// Library numbers index the library array, so a file must not be able to ask for more.
inline constexpr int kMaxLibraryNumber = 32767;

// The path of the catalog's section file: sectionDir, then the catalog's file name up to its
// first "." with ".sec" added, looked up without regard to case; when sectionDir has none,
// the same name in the catalog's own directory. The configured directory wins when both hold
// one. Empty when there is none.
std::string FindSectionFile(FileSystem& fs, const std::string& sectionDir,
                            const std::string& catalogFileName);

// Loads the library names of the catalog's section file into libraries, each at the index of
// its number; a repeated number replaces the earlier name. Returns true ("names read") when
// the file was there and small enough to use, even if it named no library; false when there
// are no names to use, and then the caller empties the library array. A file larger than
// 2,000 bytes returns true and leaves the array as it was.
bool ReadSectionFile(TLibObjArray& libraries, FileSystem& fs, MessageReporter& messages,
                     const std::string& sectionDir, const std::string& catalogFileName);

// The status-bar text for a library number: its name, text 707 when the catalog has no
// library names, 709 when the number has none, and empty when the catalog has no entries.
std::string LibraryName(const Catalog& catalog, int libNo);

}  // namespace shelvo
