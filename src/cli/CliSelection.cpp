/*
 * Picks the entries that the commands with --match, seq numbers or --duplicates act on, and checks
 * that choice. CliSearchSettings starts from the settings file's [Search] section and lays the
 * options over it. SearchesSomeLine is checked on those settings before any command runs.
 * MatchingSeqs tests every read entry with one OccurrenceFinder built from them. SelectsSomething
 * and AllSeqsExist print the reason to err and return false, so that the caller writes nothing.
 * The catalog must already be read before MatchingSeqs, DuplicateSeqs or AllSeqsExist is called.
 */
#include "CliSelection.h"

#include <new>

#include "catfile/CatalogExport.h"
#include "model/Duplicates.h"
#include "search/CatalogSearch.h"
#include "search/FindOccurrence.h"

namespace shelvo {

SearchSettings CliSearchSettings(CliContext& context, const std::string& text) {
    const CliOptions& o = context.options;
    // The window's defaults: the lines and the case rule of the "Search" section.
    SearchSettings search = ReadSearchSettings(CliSettingsFile(context).profile());
    search.SearchString = text;
    // --in replaces all five line flags together, so a line it leaves out is off even when the
    // settings file turns it on.
    if (o.searchIn) {
        search.ID = o.searchIn->id;
        search.File = o.searchIn->file;
        search.Title = o.searchIn->title;
        search.Keys = o.searchIn->keys;
        search.Description = o.searchIn->desc;
    }
    // An absent --match-case keeps the settings file's rule.
    if (o.matchCase) search.Case = *o.matchCase ? 1 : 0;
    return search;
}

bool SearchesSomeLine(CliContext& context, const SearchSettings& search) {
    if (search.ID || search.File || search.Title || search.Keys || search.Description) return true;
    context.err << "shelvo-cli: the settings file's [Search] section turns every line off (ID, "
                   "File, Title, Keys, Description); name the lines with --in\n";
    return false;
}

std::vector<std::int32_t> MatchingSeqs(CliContext& context) {
    // Reached only through ChosenSeqs when --match is set, so the dereference has a value.
    const SearchSettings search = CliSearchSettings(context, *context.options.matchText);
    const OccurrenceFinder finder(search.SearchString, search.Case != 0);
    std::vector<std::int32_t> seqs;
    const TCatObjArray& entries = context.catalog.entries;
    for (std::int32_t i = 0; i < entries.count(); ++i) {
        TCatObject* entry = entries.at(i);
        // Parsing happens here, on demand, because the reader may leave entries unparsed; an entry
        // that is already parsed is not parsed again.
        if (!entry->Parsed) entry->Parse();
        if (EntryMatches(*entry, search, finder)) seqs.push_back(i);
    }
    return seqs;
}

std::vector<std::int32_t> ChosenSeqs(CliContext& context,
                                     const std::vector<std::int32_t>& numbered) {
    return context.options.matchText ? MatchingSeqs(context) : numbered;
}

bool SelectsSomething(CliContext& context, const std::vector<std::int32_t>& chosen) {
    // Without --match, an empty numbered list still counts as a choice; only an empty match result
    // stops the command.
    if (!chosen.empty() || !context.options.matchText) return true;
    context.err << "shelvo-cli: " << VisibleText(context.options.catalog) << ": no entry holds '"
                << VisibleText(*context.options.matchText) << "'; nothing was written\n";
    return false;
}

bool DuplicateSeqs(CliContext& context, std::vector<std::int32_t>& seqs) {
    const CliOptions& o = context.options;
    Catalog* catalogs[] = {&context.catalog};
    try {
        DuplicateReport report;
        FindDuplicates(catalogs, {.sameFile = o.duplicates, .superseded = o.superseded}, report);
        // The reader keeps reading order, so an entry's seq number is its index.
        for (const DuplicateMember& member : report.extras()) seqs.push_back(member.entry->SeqNo);
    } catch (const std::bad_alloc&) {
        context.err << "shelvo-cli: not enough memory to compare the entries; nothing was "
                       "written\n";
        return false;
    }
    return true;
}

bool AllSeqsExist(CliContext& context, const std::vector<std::int32_t>& seqs) {
    const std::int32_t count = context.catalog.entries.count();
    for (const std::int32_t seq : seqs) {
        // Only the upper bound is tested: with 10 entries, seq 10 fails with "seq 0 to 9".
        if (seq >= count) {
            context.err << "shelvo-cli: " << VisibleText(context.options.catalog)
                        << ": no entry has seq " << seq << " (the catalog has " << count
                        << " entries, seq 0 to " << count - 1 << "); nothing was written\n";
            return false;
        }
    }
    return true;
}

}  // namespace shelvo
