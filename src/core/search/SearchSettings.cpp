/*
 * Reads and writes the Search section through ProfileFile, every key but SearchString a number
 * defaulting to 1.
 */
#include "search/SearchSettings.h"

#include <utility>
#include <vector>

namespace shelvo {

namespace {
constexpr const char* kSection = "Search";
}

SearchSettings ReadSearchSettings(const ProfileFile& profile) {
    SearchSettings s;
    s.SearchString =
        profile.readString(kSection, "SearchString", "", SearchSettings::kMaxSearchString + 1);
    s.ID = profile.readInt(kSection, "ID", 1);
    s.File = profile.readInt(kSection, "File", 1);
    s.Title = profile.readInt(kSection, "Title", 1);
    s.Keys = profile.readInt(kSection, "Keys", 1);
    s.Description = profile.readInt(kSection, "Description", 1);
    // Only 1 means down; 0, 2 or anything else sets Up, so exactly one of Down and Up is 1.
    const bool down = profile.readInt(kSection, "Direction", 1) == 1;
    s.Down = down ? 1 : 0;
    s.Up = down ? 0 : 1;
    s.Case = profile.readInt(kSection, "Case", 1);
    s.Highlight = profile.readInt(kSection, "Highlight", 1);
    return s;
}

bool WriteSearchSettings(ProfileFile& profile, const SearchSettings& s) {
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"SearchString", s.SearchString},           {"ID", std::to_string(s.ID)},
        {"File", std::to_string(s.File)},           {"Title", std::to_string(s.Title)},
        {"Keys", std::to_string(s.Keys)},           {"Description", std::to_string(s.Description)},
        {"Direction", std::to_string(s.Down)},      {"Case", std::to_string(s.Case)},
        {"Highlight", std::to_string(s.Highlight)},
    };
    // Direction is written from Down, so reading back restores the same pair.
    return profile.writeStrings(kSection, pairs);
}

}  // namespace shelvo
