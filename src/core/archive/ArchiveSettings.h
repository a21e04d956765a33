#pragma once

#include <string>
#include <vector>

#include "shell/settings/ProfileFile.h"
#include "shell/settings/Settings.h"

namespace shelvo {

// What the Search Archive window keeps in the settings file's "Archive" section: the folders
// searched and the smart-case toggle.
struct ArchiveSettings {
    // Until the person chooses, the configured catalog directory (its subfolders included).
    std::vector<std::string> folders;
    bool smartCase = true;
};

// The section as read; folders empty in the file means catalogDir alone.
ArchiveSettings ReadArchiveSettings(const ProfileFile& profile, const std::string& catalogDir);
// Writes the section; false when the file could not be written.
bool WriteArchiveSettings(ProfileFile& profile, const ArchiveSettings& settings);

}  // namespace shelvo
