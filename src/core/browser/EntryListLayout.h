#pragma once

#include <vector>

#include "shell/settings/ProfileFile.h"

namespace shelvo {

// How the entry list was left: shown or not, the splitter's two sizes (list, entry view) and
// the widths of the list's columns, in pixels. Empty sizes mean "as the window first lays
// them out".
struct EntryListLayout {
    bool shown = false;
    std::vector<int> splitter;
    std::vector<int> widths;
    bool operator==(const EntryListLayout&) const = default;
};

// The "EntryList" section of the settings file: "Shown" (1 or 0), "Splitter" and "Widths"
// (numbers separated by commas). A value that is not a list of sensible sizes reads as empty.
EntryListLayout ReadEntryListLayout(const ProfileFile& profile);
// False when the file could not be written.
bool WriteEntryListLayout(ProfileFile& profile, const EntryListLayout& layout);

}  // namespace shelvo
