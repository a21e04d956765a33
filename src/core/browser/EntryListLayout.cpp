/*
 * Reads and writes the entry list's layout in the settings file's "EntryList" section, storing
 * sizes as comma-separated decimal numbers; any malformed value reads back as empty, so the window
 * falls back to its own layout.
 */
#include "browser/EntryListLayout.h"

#include <string>
#include <utility>

namespace shelvo {

namespace {

constexpr const char* kSection = "EntryList";
// More columns than the list has, or sizes beyond any screen, come from a damaged file.
constexpr std::size_t kMaxSizes = 16;
constexpr int kMaxSize = 100000;

// Walks the items between commas; "120,80" gives {120, 80}, but an empty item ("120," or "1,,2"),
// a non-digit or an oversize value rejects the whole list.
std::vector<int> parseSizes(const std::string& text) {
    std::vector<int> sizes;
    std::size_t at = 0;
    while (at <= text.size() && !text.empty()) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        // At most six digits keeps stoi within int range before the kMaxSize check.
        if (item.empty() || item.size() > 6 ||
            item.find_first_not_of("0123456789") != std::string::npos) {
            return {};
        }
        const int value = std::stoi(item);
        if (value > kMaxSize || sizes.size() == kMaxSizes) return {};
        sizes.push_back(value);
        at = comma + 1;
    }
    return sizes;
}

std::string joinSizes(const std::vector<int>& sizes) {
    std::string text;
    for (int size : sizes) {
        if (!text.empty()) text += ',';
        // Negative sizes are written as 0, since parseSizes rejects a minus sign.
        text += std::to_string(size < 0 ? 0 : size);
    }
    return text;
}

}  // namespace

EntryListLayout ReadEntryListLayout(const ProfileFile& profile) {
    EntryListLayout layout;
    layout.shown = profile.readInt(kSection, "Shown", 0) == 1;
    layout.splitter = parseSizes(profile.readString(kSection, "Splitter", "", 256));
    // A splitter needs exactly its two sizes; any other count reads as empty.
    if (layout.splitter.size() != 2) layout.splitter.clear();
    layout.widths = parseSizes(profile.readString(kSection, "Widths", "", 256));
    return layout;
}

bool WriteEntryListLayout(ProfileFile& profile, const EntryListLayout& layout) {
    return profile.writeStrings(kSection, {{"Shown", layout.shown ? "1" : "0"},
                                           {"Splitter", joinSizes(layout.splitter)},
                                           {"Widths", joinSizes(layout.widths)}});
}

}  // namespace shelvo
