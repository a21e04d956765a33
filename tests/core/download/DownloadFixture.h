#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "FaultFileSystem.h"
#include "TempDir.h"
#include "download/DownloadSelections.h"
#include "model/Catalog.h"
#include "shell/text/Messages.h"

namespace shelvo::test {

// A loaded catalog ibmnet.cat with entries made to measure, the settings pointing at scratch
// directories, and the counters the catalog window would keep.
struct DownloadFixture {
    TempDir store;   // the catalog directory: the request file goes here
    TempDir tapcis;  // the TapCIS directory: params.cis and the MSL script
    FakeHost host;
    MessageReporter reporter{host};
    FaultFileSystem fs;
    Catalog cat;
    TSettings settings;
    std::int16_t saveBusy = 0;
    std::int32_t downloadCount = 0;
    int shown = 0;  // calls of showRequested
    DownloadRecord record;

    DownloadFixture() {
        settings.CatalogDir = store.path();
        settings.SectionDir = tapcis.path();
    }

    // An entry with its file line; mark 1 counts it as marked for download.
    TCatObject& add(const std::string& fileName, const std::string& size, int mark = 1, int lib = 3,
                    const std::string& id = "[12345,678]") {
        const std::string text = id + "  Lib: " + std::to_string(lib) + "\r\n" + fileName +
                                 "/Bin  Bytes: " + size +
                                 ", Count: 1, 01-Feb-93\r\n\r\n   Title   : t\r\n";
        char* block = new char[text.size() + 1];
        std::memcpy(block, text.c_str(), text.size() + 1);
        auto* entry =
            new TCatObject(block, static_cast<std::int16_t>(lib), 1, true, cat.entries.count());
        cat.entries.add(entry);
        // Marks are set after parsing, as the window does: parsing clears them.
        entry->Parse();
        entry->DownloadMark = static_cast<std::int16_t>(mark);
        if (mark == 1) ++downloadCount;
        return *entry;
    }

    DownloadEnv env() {
        return DownloadEnv{host,
                           reporter,
                           fs,
                           cat,
                           settings,
                           ProfileFile(store.file("shelvo.ini"), fs),
                           store.file("ibmnet.cat"),
                           saveBusy,
                           downloadCount,
                           [this] { ++shown; }};
    }

    std::string requestFile() const { return store.file("ibmnet.dow"); }
    std::string scriptFile() const { return tapcis.file("ibmnet.scr"); }

    // The marks of all entries, in catalog order.
    std::vector<int> marks() const {
        std::vector<int> out;
        for (std::int32_t i = 0; i < cat.entries.count(); ++i) {
            out.push_back(cat.entries.at(i)->DownloadMark);
        }
        return out;
    }
    // Names of the files in a directory, sorted.
    static std::vector<std::string> files(const std::string& dir) {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            out.push_back(e.path().filename().string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

}  // namespace shelvo::test
