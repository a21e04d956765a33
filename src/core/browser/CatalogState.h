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

    std::int32_t SessionCounter = 0;      // session number given to new entries
    std::int32_t EntriesSinceBreak = 0;   // entries created since the counter last moved
    std::int16_t CurLibNo = 0;            // the current entry's library; while reading, the running number
    std::int64_t FileSize = 0;            // of the file being read

    void emptyAll() {
        entries.flush();
        libraries.flush();
        sessions.flush();
    }
};

}  // namespace shelvo
