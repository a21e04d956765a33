#pragma once

#include <cstdint>

namespace shelvo {

// A file date as the file line parse gives it (YYMMDD) as a number that orders dates across
// the century: years 70 to 99 are 1970 to 1999, years 00 to 69 are 2000 to 2069, so 28-Dec-99
// comes before 13-Jan-00. 0 when the text is no such date: not six digits, month or day 00
// (the 000100 an empty date becomes), a month past 12 or a day past 31. Compared as text, the
// dates of 2000 on would sort before those of the 1990s.
//
// The one ordering of dates for every rule that asks which date is older (duplicates and
// superseded files, the first and last date of a catalog).
std::int32_t DateRank(const char* yymmdd);

}  // namespace shelvo
