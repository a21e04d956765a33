#pragma once

#include <cstdint>
#include <functional>

#include "catfile/CatalogReader.h"
#include "model/Catalog.h"

namespace shelvo {

// Parses each entry as soon as the reader has made it, while its text is still in the
// processor's cache, and hands it on when asked: the subcommands need every entry's fields,
// and a later pass would read the whole catalog from memory again.
class ParseAsRead final : public ReaderObserver {
public:
    using Sink = std::function<void(const TCatObject&)>;
    explicit ParseAsRead(Catalog& catalog, Sink sink = {})
        : catalog_(catalog), sink_(std::move(sink)) {}
    void entryCountChanged() override {
        const std::int32_t count = catalog_.entries.count();
        if (count == 0) return;
        TCatObject* entry = catalog_.entries.at(count - 1);
        if (!entry->Parsed) entry->Parse();
        if (sink_) sink_(*entry);
    }
    void sessionCounterChanged() override {}
    void libraryChanged() override {}

private:
    Catalog& catalog_;
    Sink sink_;
};

}  // namespace shelvo
