// Reads any bytes as a catalog, under both catalog types, then parses and exports every
// entry. The first byte chooses whether the bytes are put behind ordinary lines so that they
// cross the boundary between two pieces of the read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "QuietHost.h"
#include "catfile/CatalogExport.h"
#include "catfile/CatalogReader.h"
#include "model/Catalog.h"
#include "shell/platform/FileSystem.h"
#include "shell/text/Messages.h"

namespace {

void readAs(bool tapcis, const std::string& path) {
    shelvo::test::QuietHost host;
    shelvo::MessageReporter messages(host);
    shelvo::Catalog state;
    std::int16_t suspected = 0;
    shelvo::ReaderEnv env{host,      messages, shelvo::realFileSystem(), tapcis, fuzz::scratchDir(),
                          suspected, nullptr};
    if (!shelvo::ReadCatalog(state, env, path)) return;
    if (state.entries.isEmpty()) std::abort();  // success means entries
    for (std::int32_t i = 0; i < state.entries.count(); ++i) {
        shelvo::TCatObject* e = state.entries.at(i);
        if (e == nullptr || e->SeqNo != i || e->textLength() > shelvo::kMaxEntryLength) {
            std::abort();
        }
        (void)shelvo::ExportJsonLine(shelvo::MakeExportRecord(state, *e));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty() && (bytes[0] & 1) != 0) {
        // Ordinary lines that end a little before the first boundary.
        const std::size_t shift = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
        std::string pad;
        while (pad.size() + 70 < shelvo::kChunkSize - shift) pad += std::string(68, '.') + "\r\n";
        bytes = pad + bytes.substr(bytes.size() > 1 ? 2 : 1);
    }
    const std::string path = fuzz::writeScratchFile("fuzz.cat", bytes.data(), bytes.size());
    readAs(true, path);
    readAs(false, path);
    return 0;
}
