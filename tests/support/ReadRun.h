#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CatalogText.h"
#include "FakeHost.h"
#include "catfile/CatalogReader.h"
#include "model/Catalog.h"
#include "shell/platform/FileSystem.h"
#include "shell/text/Messages.h"

namespace shelvo::test {

// A fixture of tests/data.
inline std::string dataFile(const std::string& name) {
    return std::string(SHELVO_TEST_DATA) + "/" + name;
}

// What a read left behind, for comparing reads of the same catalog.
struct EntryDigest {
    std::string text;
    int libNo;
    int sessionNo;
    int hasLibField;
    int seqNo;
    bool operator==(const EntryDigest&) const = default;
};

// A read with the fake host, recording what the user saw.
struct ReadRun {
    FakeHost host;
    MessageReporter messages{host};
    Catalog state;
    std::int16_t corruption = 7;  // the reader must reset it
    bool ok = false;

    bool read(const std::string& path, bool tapcis, const std::string& sectionDir = "/nonexistent",
              FileSystem& fs = realFileSystem(), ReaderObserver* observer = nullptr) {
        ReaderEnv env{host, messages, fs, tapcis, sectionDir, corruption, observer};
        ok = ReadCatalog(state, env, path);
        return ok;
    }

    std::vector<EntryDigest> digest() const {
        std::vector<EntryDigest> out;
        for (std::int32_t i = 0; i < state.entries.count(); ++i) {
            const TCatObject* e = state.entries.at(i);
            out.push_back({std::string(e->Lines[0], e->textLength()), e->LibNo, e->SessionNo,
                           e->HasLibField, e->SeqNo});
        }
        return out;
    }
    std::string text(std::int32_t i) const {
        const TCatObject* e = state.entries.at(i);
        return e ? std::string(e->Lines[0], e->textLength()) : std::string("<none>");
    }
    // Captions of the message boxes as "#code" strings, in order.
    std::vector<std::string> codes() const { return host.codes(); }
};

// The numbers of the entries (see entryNumber) of a catalog file as read again, in file
// order; empty when it cannot be read.
inline std::vector<int> numbersIn(const std::string& path, bool tapcis = true) {
    ReadRun run;
    std::vector<int> out;
    if (!run.read(path, tapcis)) return out;
    for (std::int32_t i = 0; i < run.state.entries.count(); ++i)
        out.push_back(entryNumber(run.text(i)));
    return out;
}

}  // namespace shelvo::test
