#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/ObjArray.h"
#include "model/TCatObject.h"

namespace shelvo {

class Host;
class MessageReporter;

// Sort orders as the catalog window's SortOrder holds them; the menu commands are 24100 plus
// the order.
constexpr std::int16_t kSortStandard = 0;
constexpr std::int16_t kSortDate = 1;
constexpr std::int16_t kSortFilename = 2;
constexpr std::int16_t kSortLibrary = 3;

// The name the progress dialog shows while sorting ("Standard", "by Date", ...); empty for an
// order that does not exist.
const char* SortOrderName(std::int16_t order);

// 20,209,999 minus the leading decimal number of parenDate (blanks skipped, digits up to the
// first non-digit, 0 when there are none), in decimal. YYMMDD dates give eight digits, so the
// text order of the keys puts later dates first; an entry without a date (000100) gives
// 20209899, after every real date.
std::string DateKey(const char* parenDate);

// The text an order compares for a parsed entry: by Date the date key and the file name, by
// Filename the two the other way round, by Library the library number in decimal, the date
// key and the file name. Empty for Standard, which compares SeqNo.
std::string SortKey(const TCatObject& entry, std::int16_t order);

// The order's comparison of two parsed entries, by its definition: keys built afresh and
// compared byte for byte as unsigned bytes, Standard by SeqNo. Negative, 0 or positive as a
// sorts before, with or after b. The sort itself compares precomputed keys the same way.
int CompareEntries(const TCatObject& a, const TCatObject& b, std::int16_t order);

// Reorders the entries in slots 0 to count - 1 (every one parsed) into the order. The result
// is exactly what the program's quicksort gives: middle element as pivot, ranges of fewer
// than 35 entries left to one insertion pass over the whole array. That sort is not stable,
// so entries with equal keys end up where its steps put them, and every implementation must
// take the same steps. Only pointers move; ownership is switched off meanwhile. pump (may be
// empty) runs after every partitioned range and every insertion step. Keys are built once,
// before sorting: throws std::bad_alloc when they do not fit, with the array unchanged.
void SortEntries(TCatObjArray& entries, std::int16_t order, const std::function<void()>& pump);

// Parses every entry not yet parsed, under a progress dialog that cannot be cancelled; false
// when the dialog cannot be created (message 679 reported).
bool ParseAllEntries(TCatObjArray& entries, Host& host, MessageReporter& reporter);

// SortEntries under the progress dialog that names the order, pumping messages; false when
// the dialog or the keys cannot be had (message 679 reported, the array unchanged).
bool SortCatalogEntries(TCatObjArray& entries, std::int16_t order, Host& host,
                        MessageReporter& reporter);

}  // namespace shelvo
