/*
 * Checks two width rules of the item list against tables of pixel widths. Every count case expects
 * the larger of the sample width and the text width plus the gap, so with a sample of 28 and a gap
 * of 3 the text wins only from 26 up. The download-time cases expect the larger of the visible
 * width less the time width and the widest name plus the gap.
 */
#include <gtest/gtest.h>

#include "shell/ui/ItemWidths.h"

namespace shelvo {
namespace {

TEST(ItemWidths, CountItemsKeepAGapAndNarrowBackToTheirSample) {
    struct Case {
        const char* what;
        int sample, text, gap, expected;
    };
    // A digit 7 pixels wide, a blank 3: the sample "0000" is 28.
    const Case cases[] = {
        {"one digit fits the sample", 28, 7, 3, 28},
        {"three digits still leave the gap", 28, 21, 3, 28},
        {"four digits need the gap added", 28, 28, 3, 31},
        {"six digits", 28, 42, 3, 45},
        {"back to one digit: the sample again", 28, 7, 3, 28},
        {"an empty text", 28, 0, 3, 28},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountItemWidth(c.sample, c.text, c.gap), c.expected) << c.what;
    }
}

TEST(ItemWidths, DownloadTimeEndsAtTheVisibleEdgeUnlessANameIsWider) {
    struct Case {
        const char* what;
        int visible, time, widestName, gap, expected;
    };
    const Case cases[] = {
        {"short names: time at the right edge", 130, 32, 70, 4, 98},
        {"a name up to the time's start", 130, 32, 94, 4, 98},
        {"a wider name pushes the time right", 130, 32, 100, 4, 104},
        {"a list too narrow for anything", 10, 32, 0, 4, 4},
        {"nothing at all", 0, 0, 0, 0, 1},
    };
    // With all widths zero both rules give 0, yet the column is at least 1.
    for (const Case& c : cases) {
        EXPECT_EQ(DownloadTimeColumn(c.visible, c.time, c.widestName, c.gap), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace shelvo
