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

void CatalogFraming::addEntry(const TCatObject& entry, std::string& out) {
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
    } else if (mode_ == 0 && entry.LibNo != curLib_) {
        // A WinCIS reader takes a "LIB n" line for entry text, so there the change of library
        // is not written: it would end up in the previous entry's description at every save.
        if (tapcis_) {
            appendLib(out, entry.LibNo);
            out += "\r\n\r\n";
        }
        curLib_ = entry.LibNo;
    }
    for (int k = 1; k <= 7; ++k) {
        if (const char* line = entry.Lines[k]) {
            out.append(line, std::strlen(line));
            out += kCrLf;
        }
    }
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
