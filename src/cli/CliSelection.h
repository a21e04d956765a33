#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CliContext.h"
#include "search/SearchSettings.h"

namespace shelvo {

// The entries a command acts on, chosen by search text or by seq number.

// The search settings of search and --match: the lines and the case rule of the settings
// file's "Search" section, as the window uses them, with what the options say instead.
SearchSettings CliSearchSettings(CliContext& context, const std::string& text);

// False, having said so, when the settings turn every line off and --in names none: nothing
// could ever match, which is no answer to the search.
bool SearchesSomeLine(CliContext& context, const SearchSettings& search);

// The seq numbers of the read entries that --match selects, in reading order.
std::vector<std::int32_t> MatchingSeqs(CliContext& context);

// The entries purge or request act on: those --match selects, or the numbered ones.
std::vector<std::int32_t> ChosenSeqs(CliContext& context,
                                     const std::vector<std::int32_t>& numbered);

// False, having said so, when --match selected no entry: purge and request then write nothing.
bool SelectsSomething(CliContext& context, const std::vector<std::int32_t>& chosen);

// The seq numbers of the entries purge --duplicates and --superseded delete: exactly those the
// window's Mark menu would mark, in reading order. False when memory ran short (said so).
bool DuplicateSeqs(CliContext& context, std::vector<std::int32_t>& seqs);

// Whether every seq names an entry of the read catalog; says which does not when one fails.
bool AllSeqsExist(CliContext& context, const std::vector<std::int32_t>& seqs);

}  // namespace shelvo
