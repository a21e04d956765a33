/*
 * Turns the Search Archive window's choices into the query a search runs, refusing choices that
 * cannot find anything, and words the progress line from a search's state and counts.
 */
#include "archive/ArchiveChoices.h"

#include "shell/text/CodePage.h"

namespace shelvo {

bool MakeArchiveQuery(const ArchiveChoices& c, const ArchiveSettings& archive,
                      const TSettings& settings, ArchiveQuery& query, std::string& reason) {
    reason.clear();
    // Reset first, so a false return never leaves the previous query behind.
    query = ArchiveQuery{};
    if (c.typed.empty()) return false;
    if (!(c.ID || c.File || c.Title || c.Keys || c.Description)) {
        reason = "Choose at least one line to search.";
        return false;
    }
    std::string text;
    std::string offending;
    if (!Utf8ToCp1252(c.typed, text, offending)) {
        // A character Windows-1252 lacks makes the search fail with its name rather than searching
        // for a substitute.
        reason = "\"" + offending + "\" does not occur in catalogs (Windows-1252 lacks it)";
        return false;
    }
    query.folders = archive.folders;
    query.settings.SearchString = text;
    query.settings.ID = c.ID;
    query.settings.File = c.File;
    query.settings.Title = c.Title;
    query.settings.Keys = c.Keys;
    query.settings.Description = c.Description;
    // With smart case on, "Zip" searches case-sensitively (1) and "zip" does not (0); off,
    // matchCase decides.
    query.settings.Case = (c.smartCase ? SmartCaseMatches(text) : c.matchCase) ? 1 : 0;
    // The catalog type used when a catalog's name does not tell its type.
    query.defaultTapcis = settings.TapCIS == 1;
    query.sectionDir = settings.SectionDir;
    return true;
}

std::string ArchiveProgressLine(ArchiveRunState state, std::uint32_t done, std::size_t total,
                                std::uint64_t hits, std::size_t failed) {
    auto plural = [](std::uint64_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::string line;
    switch (state) {
        case ArchiveRunState::Walking:
            // While walking, the totals are not known yet, so the hit and failure counts are left
            // out.
            return "Looking for catalogs...";
        case ArchiveRunState::Reading:
            line = "Searching: " + std::to_string(done) + " of " +
                   plural(total, "catalog", "catalogs") + " read";
            break;
        case ArchiveRunState::Done:
            line = plural(done, "catalog", "catalogs") + " read";
            break;
        case ArchiveRunState::Stopped:
            line = "Stopped: " + std::to_string(done) + " of " +
                   plural(total, "catalog", "catalogs") + " read";
            break;
    }
    line += ", " + plural(hits, "hit", "hits");
    // Reading 12 of 500 with 1 hit and 2 failures gives "Searching: 12 of 500 catalogs read, 1
    // hit, 2 catalogs not readable"; plural picks the singular only for exactly 1.
    if (failed > 0) line += ", " + plural(failed, "catalog", "catalogs") + " not readable";
    return line;
}

}  // namespace shelvo
