#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shell/platform/FileSystem.h"
#include "shell/text/Messages.h"
#include "shell/ui/Host.h"
#include "shell/ui/View.h"

namespace shelvo {

// What the catalog window needs from the main window that holds it. The main window lives
// in a layer above the catalog window, so the catalog window sees it only through this.
class CatWindowOwner {
public:
    virtual ~CatWindowOwner() = default;

    virtual Host& host() = 0;
    virtual View& view() = 0;
    virtual MessageReporter& reporter() = 0;
    virtual FileSystem& fileSystem() = 0;

    // The type of the catalog loaded (the configured one unless it was opened as another)
    // and the TapCIS directory of the section files.
    virtual bool tapcis() const = 0;
    // The type the catalog about to be read has from now on: nothing for the configured one.
    // Told once the loaded catalog has been given up, so that saving it still uses its own.
    virtual void setLoadedType(std::optional<bool> tapcis) { (void)tapcis; }
    virtual std::string sectionDir() const = 0;

    // The path of the loaded catalog, empty when none is loaded. Setting it also shows it in
    // the title (the caption alone when it is empty).
    virtual const std::string& currentFile() const = 0;
    virtual void setCurrentFile(const std::string& path) = 0;

    // The main window's suspected-corruption flag, which every read resets.
    virtual std::int16_t& suspectedCorruption() = 0;

    // Menu items go through the main window, which remembers their state: a grayed
    // command is refused whether it comes from the menu or from a key.
    virtual void setMenuEnabled(int command, bool enabled) = 0;
    virtual void setMenuChecked(int command, bool checked) = 0;

    virtual void EnableCatalogCommands(bool enabled) = 0;
    virtual void AddRecentFile() = 0;

    // Runs a command of the main window now, bypassing help mode and the grayed state, and
    // returns false when the program cannot carry it out (the user has been told why).
    virtual bool sendCommand(int command) = 0;

    // Writes the catalog under its own name; false when it was not written (reported).
    virtual bool saveCatalog() = 0;
};

}  // namespace shelvo
