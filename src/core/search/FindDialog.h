#pragma once

#include "search/SearchSettings.h"
#include "shell/settings/ProfileFile.h"
#include "shell/ui/Dialogs.h"
#include "shell/ui/Host.h"

namespace shelvo {

// The Find dialog's resource and controls.
constexpr int kFindDialogResource = 32528;
constexpr int kIdFindString = 3720;
constexpr int kIdFindId = 3700;
constexpr int kIdFindFile = 3704;
constexpr int kIdFindTitle = 3703;
constexpr int kIdFindKeys = 3702;
constexpr int kIdFindDescription = 3701;
constexpr int kIdFindUp = 3722;
constexpr int kIdFindDown = 3723;
constexpr int kIdFindCase = 3721;
constexpr int kIdFindHighlight = 3805;
constexpr int kIdFindSaveDefault = 3706;

// What the Find dialog decides; the Qt dialog shows the controls and calls these. The
// controls start from the search settings, which every button but Cancel overwrites with
// what the controls hold.
class FindDialogLogic : public FindDialogActions {
public:
    FindDialogLogic(SearchSettings& settings, Host& host, ProfileFile profile)
        : settings_(settings), host_(host), profile_(std::move(profile)) {}

    // What the controls show when the dialog opens.
    const SearchSettings& settings() const override { return settings_; }

    // "&Search": takes the controls' values, then checks them. 0 when the dialog may close;
    // otherwise the box has been shown and the result is the control to give the focus
    // (the edit when the search string is empty, "CIS &Id" when no line is chosen).
    int PressSearch(const SearchSettings& controls) override;
    // "S&ave Default": takes the controls' values and writes them to the settings file as
    // they are, unchecked. The dialog stays open.
    void PressSaveDefault(const SearchSettings& controls) override;

private:
    bool takeTyped(const SearchSettings& controls);

    SearchSettings& settings_;
    Host& host_;
    ProfileFile profile_;
};

}  // namespace shelvo
