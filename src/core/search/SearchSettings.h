#pragma once

#include <string>

#include "shell/settings/ProfileFile.h"
#include "shell/ui/SearchRecord.h"

namespace shelvo {

// The "Search" section of the settings file: the text (at most 31 characters kept), every
// other key a number with the default 1; "Direction" 1 means down, any other value up.
SearchSettings ReadSearchSettings(const ProfileFile& profile);
// Writes the section in the order SearchString, ID, File, Title, Keys, Description, Direction
// (the value of Down), Case, Highlight; false when the file could not be written.
bool WriteSearchSettings(ProfileFile& profile, const SearchSettings& settings);

}  // namespace shelvo
