#include "search/FindDialog.h"

namespace shelvo {

namespace {
constexpr const char* kBoxCaption = "-- Shelvo --";
}

int FindDialogLogic::PressSearch(const SearchSettings& controls) {
    // Copied before the checks: values typed stay even when the dialog is then cancelled.
    settings_ = controls;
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
    settings_ = controls;
    WriteSearchSettings(profile_, settings_);
}

}  // namespace shelvo
