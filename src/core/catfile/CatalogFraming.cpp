#include "catfile/CatalogFraming.h"

#include <cstring>

#include "shell/text/Messages.h"
#include "shell/text/TextIds.h"

namespace shelvo {

namespace {

constexpr const char* kCrLf = "\r\n";

void appendLib(std::string& out, std::int16_t libNo) {
    out += "\r\n";
    out += LoadText(kTxtLibHeader);
    out += std::to_string(libNo);
}

// The library a reader takes from the line "LIB " n: only the two characters after "LIB "
// count, read as digits, so 123 comes back as 12 and -1 as 0.
std::int16_t libLineGives(std::int16_t libNo) {
    const std::string digits = std::to_string(libNo).substr(0, 2);
    std::int16_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') break;
        value = static_cast<std::int16_t>(value * 10 + (c - '0'));
    }
    return value;
}

}  // namespace

CatalogFraming::CatalogFraming(const Catalog& catalog, bool tapcis) : tapcis_(tapcis) {
    if (tapcis) return;
    for (std::int32_t i = 0; i <= catalog.sessions.upperBound(); ++i) {
        if (const TSessionObject* session = catalog.sessions.at(i))
            headers_[session->sessionNo()] = session;
    }
}

void CatalogFraming::startSession(const TCatObject& entry) {
    curSession_ = entry.SessionNo;
    curLib_ = entry.LibNo;
    mode_ = entry.HasLibField;
}

// "LIB n", "!LONG!" when the entries carry their own "Lib:" field, and the blank lines a
// capture has before its first entry.
void CatalogFraming::openTapCisBlock(const TCatObject& entry, std::string& out) {
    out += kCrLf;
    appendLib(out, entry.LibNo);
    if (entry.HasLibField == 1) out += "\r\n!LONG!";
    out += "\r\n\n\r\n\r\n";
}

// "LIB n !" with a backspace ends a capture: the reader counts a session there.
void CatalogFraming::closeTapCisBlock(std::string& out, const char* tail) {
    appendLib(out, curLib_);
    out += " !\b";
    out += tail;
}

void CatalogFraming::sessionHeader(std::int32_t sessionNo, std::string& out) {
    const auto found = headers_.find(sessionNo);
    if (found == headers_.end()) return;
    const TSessionObject* session = found->second;
    const std::string& title = session->title();
    out += title;
    // A title cut to its longest length has lost its line end; without one the next entry's
    // "[" would no longer start a line and the entry would vanish into the header.
    if (title.empty() || (title.back() != '\n' && title.back() != '\r')) out += kCrLf;
}

bool CatalogFraming::needsLibLine(const TCatObject& entry) const {
    // A WinCIS reader takes a "LIB n" line for entry text: it would end up in the previous
    // entry's description at every save.
    if (!tapcis_ || opensSession(entry)) return false;
    // Mode 0 writes every change of library; any mode writes one where the entry would
    // otherwise be read into the library of an entry before it that is not written.
    return (mode_ == 0 && entry.LibNo != curLib_) ||
           (entry.HasLibField == 0 && entry.LibNo >= 0 && entry.LibNo != readerLib_);
}

std::int16_t CatalogFraming::runningAt(const TCatObject& entry) const {
    if (opensSession(entry)) {
        if (tapcis_) return libLineGives(entry.LibNo);
        if (headers_.count(entry.SessionNo) != 0) return 0;
        return readerLib_;
    }
    return needsLibLine(entry) ? libLineGives(entry.LibNo) : readerLib_;
}

bool CatalogFraming::addEntry(const TCatObject& entry, std::string& out) {
    // An entry with its own "Lib:" field is read into that library whatever comes before it.
    // A library of -1 (a "Lib:" with nothing after it) is no library: no framing writes it, and
    // the entry's own text gives it back where it came from.
    const std::int16_t running = runningAt(entry);
    if (entry.HasLibField == 0 && entry.LibNo >= 0 && entry.LibNo != running) return false;
    const bool libLine = needsLibLine(entry);
    if (!wroteAny_) {
        wroteAny_ = true;
        startSession(entry);
        if (tapcis_) {
            openTapCisBlock(entry, out);
        } else {
            // The entry's own session header: when the first sessions lost all their entries,
            // the header of the first one would put a foreign title above this entry.
            sessionHeader(entry.SessionNo, out);
        }
    } else if (entry.SessionNo != curSession_) {
        if (tapcis_) {
            closeTapCisBlock(out, "\r\n\r\n");
            openTapCisBlock(entry, out);
        } else if (headers_.count(entry.SessionNo) != 0) {
            out += kCrLf;
            sessionHeader(entry.SessionNo, out);
        }
        startSession(entry);
    } else if (libLine) {
        appendLib(out, entry.LibNo);
        out += "\r\n\r\n";
        curLib_ = entry.LibNo;
    }
    for (int k = 1; k <= 7; ++k) {
        if (const char* line = entry.Lines[k]) {
            out.append(line, std::strlen(line));
            out += kCrLf;
        }
    }
    readerLib_ = entry.HasLibField != 0 ? entry.LibNo : running;
    return true;
}

void CatalogFraming::finish(std::string& out) {
    if (!wroteAny_) return;
    if (tapcis_) {
        closeTapCisBlock(out, "\r\n\r\n\r\n");
    } else {
        out += kCrLf;
    }
}

}  // namespace shelvo
