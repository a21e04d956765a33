#pragma once

#include <cstdint>

#include "model/ObjArray.h"

namespace shelvo {

// The loaded catalog as the catalog window holds it: the three arrays and the reader's state,
// which an append continues.
struct CatalogState {
    TCatObjArray entries;
    TLibObjArray libraries;
    TSessionObjArray sessions;

    std::int32_t SessionCounter = 0;     // session number given to new entries
    std::int32_t EntriesSinceBreak = 0;  // entries created since the counter last moved
    // The current entry's library; while reading, the running library number.
    std::int16_t CurLibNo = 0;
    std::int64_t FileSize = 0;  // of the file being read

    // The catalog window's browsing state. Counts and indices are 32-bit so that catalogs of
    // more than 32,767 entries neither overflow nor wrap.
    std::int32_t CurIndex = 0;       // current entry; past the end only right after an append
    std::int32_t CurSession = 0;     // SessionNo of the current entry, 0 when there is none
    std::int16_t SortOrder = 0;      // 0 Standard, 1 by Date, 2 by Filename, 3 by Library
    std::int32_t DownloadCount = 0;  // entries with DownloadMark 1
    std::int32_t DeleteCount = 0;    // entries with DeleteMark 1
    std::int16_t SearchHit = 0;      // the current entry was made current by a search
    std::int16_t Reading = 0;        // an open is under way; closing is refused
    std::int16_t SaveBusy = 0;       // the catalog or a download request is being written
    std::int16_t SortBusy = 0;       // a sort is under way
    std::int16_t AppendMode = 0;     // the next open appends instead of replacing

    void emptyAll() {
        entries.flush();
        libraries.flush();
        sessions.flush();
    }
};

}  // namespace shelvo
