#include "search/FindDialog.h"

#include "shell/text/CodePage.h"

namespace shelvo {

namespace {
constexpr const char* kBoxCaption = "-- Shelvo --";
}

// The typed text (UTF-8) as the program's Windows-1252 bytes, cut to the longest search
// string; false, after a box naming it, when a character has no place in the code page: as
// "?" it would find other text.
bool FindDialogLogic::takeTyped(const SearchSettings& controls) {
    std::string text;
    std::string offending;
    if (!Utf8ToCp1252(controls.SearchString, text, offending)) {
        host_.messageBox(
            "The Search String holds '" + offending + "', a character catalogs cannot hold.",
            kBoxCaption, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    if (text.size() > SearchSettings::kMaxSearchString)
        text.resize(SearchSettings::kMaxSearchString);
    settings_ = controls;
    settings_.SearchString = text;
    return true;
}

int FindDialogLogic::PressSearch(const SearchSettings& controls) {
    // Copied before the checks: values typed stay even when the dialog is then cancelled.
    if (!takeTyped(controls)) return kIdFindString;
    if (settings_.SearchString.empty()) {
        host_.messageBox("Cannot search zero length Search String.", kBoxCaption, MsgButtons::Ok,
                         MsgIcon::Exclamation);
        return kIdFindString;
    }
    if (!settings_.anyLineChosen()) {
        host_.messageBox("You must select at least one of the Search What items.", kBoxCaption,
                         MsgButtons::Ok, MsgIcon::Exclamation);
        return kIdFindId;
    }
    return 0;
}

void FindDialogLogic::PressSaveDefault(const SearchSettings& controls) {
    if (!takeTyped(controls)) return;
    WriteSearchSettings(profile_, settings_);
}

}  // namespace shelvo
