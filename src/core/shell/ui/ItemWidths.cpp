/*
 * Both layout rules come down to taking the largest of the measured widths.
 */
#include "shell/ui/ItemWidths.h"

#include <algorithm>

namespace shelvo {

int CountItemWidth(int sampleWidth, int textWidth, int gapWidth) {
    return std::max(sampleWidth, textWidth + gapWidth);
}

int DownloadTimeColumn(int visibleWidth, int timeWidth, int widestName, int gapWidth) {
    const int atRightEdge = visibleWidth - timeWidth;
    // For example, visible 400, time 60, widest name 300 and gap 8 give max(1, 340, 308) = 340.
    return std::max({1, atRightEdge, widestName + gapWidth});
}

}  // namespace shelvo
