#pragma once

#include <cstdint>

#include "model/ObjArray.h"
#include "model/TextArena.h"

namespace shelvo {

// A loaded catalog: the three arrays that own its entries, libraries and sessions, and the
// reader's counters, which an append continues. Whatever reads, searches, sorts or writes a
// catalog takes one of these; what a window shows of it is kept elsewhere.
struct Catalog {
    // The memory of the entries and sessions the reader made; declared first, so that the
    // arrays, destroying their objects, go before it. An append adds blocks to it.
    TextArena memory;
    TCatObjArray entries;
    TLibObjArray libraries;
    TSessionObjArray sessions;

    std::int32_t SessionCounter = 0;     // session number given to new entries
    std::int32_t EntriesSinceBreak = 0;  // entries created since the counter last moved
    std::int16_t RunningLibNo = 0;       // library of the entries being read
    std::int64_t FileSize = 0;           // of the file being read

    void emptyAll() {
        entries.flush();
        libraries.flush();
        sessions.flush();
        memory.release();
    }
};

}  // namespace shelvo
