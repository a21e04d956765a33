#include "model/FileDates.h"

namespace shelvo {

namespace {

int twoDigits(const char* p) {
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') return -1;
    return (p[0] - '0') * 10 + (p[1] - '0');
}

}  // namespace

std::int32_t DateRank(const char* date) {
    // Read only as far as the text goes: a shorter text ends at its terminator, which no digit
    // test accepts.
    const int yy = twoDigits(date);
    if (yy < 0) return 0;
    const int mm = twoDigits(date + 2);
    if (mm < 1 || mm > 12) return 0;
    const int dd = twoDigits(date + 4);
    if (dd < 1 || dd > 31 || date[6] != '\0') return 0;
    return ((yy >= 70 ? 1900 : 2000) + yy) * 10000 + mm * 100 + dd;
}

}  // namespace shelvo
