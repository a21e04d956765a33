#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "TempDir.h"
#include "catfile/CatalogReader.h"
#include "model/Catalog.h"
#include "shell/FileSystem.h"
#include "shell/Messages.h"

namespace shelvo::test {

// Ordinary lines that fill exactly length bytes (at least 2), ignored before the first entry.
inline std::string padding(std::size_t length) {
    std::string pad;
    const std::string line = std::string(68, '.') + "\r\n";
    while (length - pad.size() > line.size() + 2) pad += line;
    pad += std::string(length - pad.size() - 2, '-') + "\r\n";
    return pad;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string dataFile(const std::string& name) {
    return std::string(SHELVO_TEST_DATA) + "/" + name;
}

// One CompuServe long-listing record with CR LF line ends and a blank line after it.
// The description is padded with words to descLength characters when that is larger.
inline std::string entryText(const std::string& user, const std::string& name, int lib,
                             std::size_t descLength = 0, const std::string& desc = "A file.") {
    std::string d = desc;
    while (d.size() < descLength) d += d.size() % 60 == 59 ? "\r\n" : "x";
    std::string t = "[" + user + "]";
    if (lib >= 0) t += "  Lib: " + std::to_string(lib);
    t += "\r\n" + name + "/Bin  Bytes: 1024, Count: 7, 05-Mar-93\r\n\r\n";
    t += "   Title   : The " + name + " file\r\n";
    t += "   Keywords: TEST FILE\r\n\r\n";
    t += d + "\r\n\r\n";
    return t;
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
    std::vector<std::string> codes() const {
        std::vector<std::string> out;
        for (const auto& b : host.boxes) out.push_back(b.caption.substr(b.caption.rfind('#')));
        return out;
    }
};

}  // namespace shelvo::test
