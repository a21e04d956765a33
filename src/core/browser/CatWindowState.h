#pragma once

#include <cstdint>

namespace shelvo {

// The catalog window's browsing state over the loaded catalog. Counts and indices are 32-bit
// so that catalogs of more than 32,767 entries neither overflow nor wrap.
struct CatWindowState {
    std::int32_t CurIndex = 0;       // current entry; past the end only right after an append
    std::int32_t CurSession = 0;     // SessionNo of the current entry, 0 when there is none
    std::int16_t CurLibNo = 0;       // LibNo of the current entry, 0 when there is none
    std::int16_t SortOrder = 0;      // 0 Standard, 1 by Date, 2 by Filename, 3 by Library
    std::int32_t DownloadCount = 0;  // entries with DownloadMark 1
    std::int32_t DeleteCount = 0;    // entries with DeleteMark 1
    std::int16_t SearchHit = 0;      // the current entry was made current by a search
    std::int16_t Reading = 0;        // an open is under way; closing is refused
    std::int16_t SaveBusy = 0;       // the catalog or a download request is being written
    std::int16_t SortBusy = 0;       // a sort is under way
    std::int16_t AppendMode = 0;     // the next open appends instead of replacing
};

}  // namespace shelvo
