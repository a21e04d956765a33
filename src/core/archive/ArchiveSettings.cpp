#include "archive/ArchiveSettings.h"

#include <algorithm>
#include <utility>

namespace shelvo {

namespace {

constexpr const char* kSection = "Archive";
// A folder per key ("Folder1", "Folder2", ...) after their count: a path may hold any
// character a separator could be, and a key once written cannot be taken out of the file, so
// the count says how many of them hold.
constexpr const char* kCount = "Folders";
constexpr int kMaxFolders = 64;

std::string folderKey(int n) { return "Folder" + std::to_string(n); }

}  // namespace

ArchiveSettings ReadArchiveSettings(const ProfileFile& profile, const std::string& catalogDir) {
    ArchiveSettings s;
    const int count = std::min(profile.readInt(kSection, kCount, 0), kMaxFolders);
    for (int n = 1; n <= count; ++n) {
        std::string folder = profile.readString(kSection, folderKey(n), "", ProfileFile::kWhole);
        if (!folder.empty()) s.folders.push_back(std::move(folder));
    }
    if (s.folders.empty()) s.folders.push_back(catalogDir);
    s.smartCase = profile.readInt(kSection, "SmartCase", 1) != 0;
    return s;
}

bool WriteArchiveSettings(ProfileFile& profile, const ArchiveSettings& s) {
    std::vector<std::pair<std::string, std::string>> pairs;
    const int count = std::min(static_cast<int>(s.folders.size()), kMaxFolders);
    pairs.emplace_back(kCount, std::to_string(count));
    for (int n = 1; n <= count; ++n) pairs.emplace_back(folderKey(n), s.folders[n - 1]);
    pairs.emplace_back("SmartCase", s.smartCase ? "1" : "0");
    return profile.writeStrings(kSection, pairs);
}

}  // namespace shelvo
