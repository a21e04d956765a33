#pragma once

#include <cstddef>
#include <string>

namespace shelvo {

// The search settings, which are also the exchange record of the Find dialog: the fields
// stand in the order of its controls. A flag is on when it is not zero; flags keep the value
// the settings file gave them. The search goes down when Down is not zero, up otherwise.
struct SearchSettings {
    static constexpr std::size_t kMaxSearchString = 31;

    std::string SearchString;  // at most 31 characters, Windows-1252
    int ID = 1;
    int File = 1;
    int Title = 1;
    int Keys = 1;
    int Description = 1;
    int Up = 0;
    int Down = 1;
    int Case = 1;  // match case
    int Highlight = 1;

    // At least one of the five "Search What" items is on.
    bool anyLineChosen() const { return ID || File || Title || Keys || Description; }
};

}  // namespace shelvo
