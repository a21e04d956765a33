#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ArchiveSearch.h"
#include "archive/ArchiveWalk.h"

namespace shelvo {

// The hits of an archive search as a results list holds them: packed, a few dozen bytes each
// besides their text, so a search that finds a million entries stays small; rows are read on
// demand. The catalogs' list and the ones that failed are kept beside them.
class ArchiveResults {
public:
    // One row as shown; the views point into the results and hold until the next clear().
    struct Row {
        std::uint32_t catalog = 0;
        std::int32_t seq = 0;
        // Windows-1252 bytes as in the catalog.
        std::string_view library, file, date, size, title;
    };

    // Forgets everything, for a new search.
    void clear();
    void setWalk(const ArchiveWalk& walk) { catalogs_ = walk.catalogs; }
    void add(const std::vector<ArchiveHit>& hits);
    void addFailure(std::uint32_t catalog, const std::string& message);

    std::size_t size() const { return rows_.size(); }
    Row row(std::size_t index) const;
    const std::vector<WalkedCatalog>& catalogs() const { return catalogs_; }
    // The catalog a row comes from; a row's catalog is always in the list.
    const WalkedCatalog& catalogOf(const Row& row) const { return catalogs_[row.catalog]; }

    struct Failure {
        std::uint32_t catalog;
        std::string message;
    };
    const std::vector<Failure>& failures() const { return failures_; }

    // The rows as text for the clipboard: one line per row, the fields catalog, library, file,
    // date, size and title parted by tabs, as UTF-8.
    std::string rowsAsText(const std::vector<std::size_t>& rows) const;
    // Every row as CSV (RFC 4180, UTF-8, CR LF) with a header: catalog, seq, library, file,
    // date, size, title; the catalog column is the path below its folder.
    std::string csv() const;

private:
    // Each text field is cut to this many bytes; longer ones do not occur in catalogs.
    static constexpr std::size_t kMaxField = 255;
    static constexpr std::size_t kBlockSize = 1 << 16;
    struct Packed {
        std::uint32_t catalog;
        std::int32_t seq;
        const char* text;  // the five fields, one after the other
        std::uint8_t length[5];
    };
    char* store(std::size_t bytes);

    std::vector<WalkedCatalog> catalogs_;
    std::vector<Packed> rows_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockUsed_ = kBlockSize;
    std::vector<Failure> failures_;
};

}  // namespace shelvo
