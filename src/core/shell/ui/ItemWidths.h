#pragma once

namespace shelvo {

// Widths of texts the windows lay out from measured pixels; the measuring is the toolkit's,
// the rules are here.

// The width of a status-bar item that shows a count: its sample's width while the count fits
// there with a gap before it, else the count's own width and the gap, so the label before a
// long count never touches it. Once the count is short again the item takes its sample's
// width back, and the boxes after it return to their places.
int CountItemWidth(int sampleWidth, int textWidth, int gapWidth);

// Where the second column (the transfer time) of the download lists starts, in pixels from
// the start of a line. A person reads the file name and its time without scrolling, so the
// time ends at the right edge of the visible part (the size and index columns lie beyond
// it); a name wider than that pushes the time to the right of the name and the gap. Never
// less than 1, as it is also the distance between all later columns.
int DownloadTimeColumn(int visibleWidth, int timeWidth, int widestName, int gapWidth);

}  // namespace shelvo
