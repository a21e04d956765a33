#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "archive/ArchiveSearch.h"
#include "archive/ArchiveSettings.h"
#include "shell/settings/Settings.h"

namespace shelvo {

// What the Search Archive window's controls say.
struct ArchiveChoices {
    std::string typed;  // the search box, UTF-8 as typed
    // The Find dialog's five lines, as SearchSettings has them.
    int ID = 1, File = 1, Title = 1, Keys = 1, Description = 1;
    bool matchCase = false;  // used when smartCase is off
    bool smartCase = true;   // match case only when the text holds a capital
};

// The query the choices make over the folders, with the catalog type and the section-file
// directory of the settings. False when there is nothing to search: an empty box (reason
// empty), no line chosen, or a character no catalog can hold (reason says which): turned into
// "?" it would find what the person did not ask for.
bool MakeArchiveQuery(const ArchiveChoices& choices, const ArchiveSettings& archive,
                      const TSettings& settings, ArchiveQuery& query, std::string& reason);

// Where a search stands, for the window's progress line.
enum class ArchiveRunState { Walking, Reading, Done, Stopped };

// "Searching: 12 of 500 catalogs read, 34 hits", "500 catalogs read, 34 hits", or "Stopped:
// ..."; failed counts the catalogs that could not be read.
std::string ArchiveProgressLine(ArchiveRunState state, std::uint32_t done, std::size_t total,
                                std::uint64_t hits, std::size_t failed);

}  // namespace shelvo
