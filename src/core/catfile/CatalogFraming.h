#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "model/Catalog.h"
#include "model/TCatObject.h"

namespace shelvo {

// Turns the entries to be kept back into catalog text: each entry's lines with CR LF, and
// the session and library framing regenerated from the entries' numbers so that the reader
// gives them the same numbers again. Entries are handed over in the order they are written
// (Standard order), already parsed; framing is appended before each entry as it is needed,
// and finish() closes the text. Nothing at all is produced when no entry is added.
//
// An entry without a "Lib:" field of its own is read into the library the reader's running
// number holds, which the entry before it left there. When that entry is not written (it was
// deleted), the kept one would be read into another library: under TapCIS a "LIB n" line
// goes before it; WinCIS has no line that sets a library, so there such an entry cannot be
// written in its library and addEntry refuses it.
class CatalogFraming {
public:
    CatalogFraming(const Catalog& catalog, bool tapcis);

    // Appends the framing this entry needs and then its lines 1 to 7, each with CR LF. False,
    // with nothing appended and nothing changed, when no framing makes the reader give the
    // entry its library again: the save must not go on, it would move the entry.
    bool addEntry(const TCatObject& entry, std::string& out);
    // Appends the closing framing; nothing when no entry was added.
    void finish(std::string& out);

    bool wroteAny() const { return wroteAny_; }

private:
    void openTapCisBlock(const TCatObject& entry, std::string& out);
    void closeTapCisBlock(std::string& out, const char* tail);
    // The header line of a capture session, or nothing when the catalog has no header for it.
    void sessionHeader(std::int32_t sessionNo, std::string& out);
    void startSession(const TCatObject& entry);
    // Whether the framing before entry is a new capture (the first entry or a change of
    // session), and whether it holds a "LIB n" line for a change within the session.
    bool opensSession(const TCatObject& entry) const {
        return !wroteAny_ || entry.SessionNo != curSession_;
    }
    bool needsLibLine(const TCatObject& entry) const;
    // The reader's running library number when it reaches entry, after its framing.
    std::int16_t runningAt(const TCatObject& entry) const;

    // The header of each session number: the last one read before the session's entries.
    std::unordered_map<std::int32_t, const TSessionObject*> headers_;
    bool tapcis_;
    bool wroteAny_ = false;
    std::int32_t curSession_ = 0;
    std::int16_t curLib_ = 0;
    // The reader's running library number after everything appended so far: 0 at the start
    // and after a WinCIS session header, the number a "LIB n" line gives, each entry's own.
    std::int16_t readerLib_ = 0;
    std::int16_t mode_ =
        0;  // HasLibField of the session's first entry: 1, entries name their library
};

}  // namespace shelvo
