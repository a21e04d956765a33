/*
 * Keeps an archive search's hits in packed form: add copies each hit's five text fields one after
 * another into 64 KiB blocks and keeps only their lengths and a pointer, row rebuilds the fields
 * as views into those blocks, and rowsAsText and csv turn rows into clipboard text and CSV. The
 * catalogs' list set by setWalk must cover every catalog index a hit carries, since catalogOf
 * indexes it unchecked. Blocks are only freed by clear, so views from row stay valid until then.
 */
#include "archive/ArchiveResults.h"

#include <algorithm>
#include <cstring>

#include "catfile/CatalogExport.h"
#include "shell/text/CodePage.h"

namespace shelvo {

namespace {

// A file-system path as a CSV field: always quoted, its bytes kept, quotes doubled.
std::string csvPath(const std::string& path) {
    // Only quotes are escaped, so a path's bytes pass through unconverted.
    std::string out = "\"";
    for (char c : path) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// A field for a line of tab-parted text: UTF-8, with tabs and line ends made blanks so the
// line keeps its columns.
std::string tabField(std::string_view bytes, bool cp1252) {
    // The catalog path is passed with cp1252 false and kept as is; catalog fields are Windows-1252
    // and converted.
    std::string out = cp1252 ? Cp1252ToUtf8(bytes) : std::string(bytes);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return out;
}

}  // namespace

void ArchiveResults::clear() {
    catalogs_.clear();
    rows_.clear();
    blocks_.clear();
    // A full block count makes the next store allocate a fresh block.
    blockUsed_ = kBlockSize;
    failures_.clear();
}

char* ArchiveResults::store(std::size_t bytes) {
    // A request that does not fit starts a new block and leaves the old one's tail unused: 65000
    // used plus 1000 asked exceeds 65536. A row needs at most 5 × 255 bytes, so it always fits a
    // fresh block.
    if (blockUsed_ + bytes > kBlockSize) {
        // Older blocks stay where they are when blocks_ grows, so earlier text pointers stay
        // valid.
        blocks_.push_back(std::make_unique<char[]>(kBlockSize));
        blockUsed_ = 0;
    }
    char* at = blocks_.back().get() + blockUsed_;
    blockUsed_ += bytes;
    return at;
}

void ArchiveResults::add(const std::vector<ArchiveHit>& hits) {
    for (const ArchiveHit& hit : hits) {
        const std::string* fields[5] = {&hit.library, &hit.file, &hit.date, &hit.size, &hit.title};
        Packed packed{hit.catalog, hit.seq, nullptr, {}};
        std::size_t total = 0;
        for (int f = 0; f < 5; ++f) {
            // Cutting to 255 keeps each length within a uint8_t.
            packed.length[f] = static_cast<std::uint8_t>(std::min(fields[f]->size(), kMaxField));
            total += packed.length[f];
        }
        char* text = store(total);
        packed.text = text;
        for (int f = 0; f < 5; ++f) {
            std::memcpy(text, fields[f]->data(), packed.length[f]);
            text += packed.length[f];
        }
        rows_.push_back(packed);
    }
}

void ArchiveResults::addFailure(std::uint32_t catalog, const std::string& message) {
    failures_.push_back({catalog, message});
}

ArchiveResults::Row ArchiveResults::row(std::size_t index) const {
    // index must be below size(); it is not checked.
    const Packed& p = rows_[index];
    std::string_view fields[5];
    const char* text = p.text;
    for (int f = 0; f < 5; ++f) {
        fields[f] = std::string_view(text, p.length[f]);
        text += p.length[f];
    }
    return {p.catalog, p.seq, fields[0], fields[1], fields[2], fields[3], fields[4]};
}

std::string ArchiveResults::rowsAsText(const std::vector<std::size_t>& rows) const {
    std::string out;
    for (std::size_t index : rows) {
        const Row r = row(index);
        // The first column is the catalog's path below its folder, not its index.
        out += tabField(catalogOf(r).relative, false);
        for (std::string_view field : {r.library, r.file, r.date, r.size, r.title}) {
            out += '\t';
            out += tabField(field, true);
        }
        out += '\n';
    }
    return out;
}

std::string ArchiveResults::csv() const {
    // seq is written as a plain number; every text field goes through CsvField.
    std::string out = "catalog,seq,library,file,date,size,title\r\n";
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row r = row(i);
        out += csvPath(catalogOf(r).relative) + "," + std::to_string(r.seq);
        for (std::string_view field : {r.library, r.file, r.date, r.size, r.title}) {
            out += ',';
            out += CsvField(field);
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace shelvo
