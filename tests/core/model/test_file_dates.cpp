/*
 * DateRank ranks six-digit YYMMDD text so that years 70 to 99 come before 00 to 69 and every valid
 * date is above zero; it gives 0 for a wrong length, a non-digit, or a month or day out of range.
 */
#include <gtest/gtest.h>

#include "model/FileDates.h"

namespace shelvo {
namespace {

TEST(DateRank, OrdersTwoDigitYearsAcrossTheCentury) {
    // Each older than the next.
    const char* ordered[] = {"700101", "891231", "991228", "000113", "000201", "691231"};
    for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
        EXPECT_LT(DateRank(ordered[i]), DateRank(ordered[i + 1]))
            << ordered[i] << " " << ordered[i + 1];
        EXPECT_GT(DateRank(ordered[i]), 0) << ordered[i];
    }
    // No date: nothing to order.
    for (const char* text :
         {"", "9912", "991228x", "000100", "991300", "990032", "99122a", " 91228", "001200\n"}) {
        EXPECT_EQ(DateRank(text), 0) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace shelvo
