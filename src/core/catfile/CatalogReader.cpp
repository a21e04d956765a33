#include "catfile/CatalogReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "catfile/SectionFile.h"
#include "shell/text/TextIds.h"

namespace shelvo {

namespace {

constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);
constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);
constexpr std::string_view kShortMarker = "!SHORT!";

// 1 for a byte outside the printable range other than CR, LF and backspace: damage.
inline unsigned char isDamage(unsigned char c) {
    return static_cast<unsigned char>(!(static_cast<unsigned char>(c - 0x20) < 0x5F) & (c != '\r') &
                                      (c != '\n') & (c != 0x08));
}

unsigned blankDamage(unsigned char* bytes, std::size_t length) {
    unsigned damaged = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char bad = isDamage(bytes[i]);
        bytes[i] = bad ? static_cast<unsigned char>(' ') : bytes[i];
        damaged += bad;
    }
    return damaged;
}

// Blanks every damaged byte and counts them. Cleaning the whole piece first gives the same
// bytes and count as cleaning while walking: every byte of a piece is walked, and the only
// look-ahead ("!SHORT!") cannot match a damaged byte either way. This loop sees every byte
// of the file, so clean blocks, nearly all of them, are only read, many bytes at a time;
// where the processor has AVX2, twice as many at a time. Not under ThreadSanitizer: the
// resolver that chooses the version runs while the program is loaded, before the sanitizer's
// run time is up, and its instrumented code crashes there.
#if defined(__x86_64__) && defined(__has_attribute) && !defined(__SANITIZE_THREAD__)
#if __has_attribute(target_clones)
__attribute__((target_clones("avx2", "default")))
#endif
#endif
int cleanChunk(char* data, std::size_t length) {
    constexpr std::size_t kBlock = 64;
    auto* bytes = reinterpret_cast<unsigned char*>(data);
    unsigned damaged = 0;
    std::size_t i = 0;
    for (; i + kBlock <= length; i += kBlock) {
        unsigned char any = 0;
        for (std::size_t k = 0; k < kBlock; ++k) any |= isDamage(bytes[i + k]);
        if (any) damaged += blankDamage(bytes + i, kBlock);
    }
    damaged += blankDamage(bytes + i, length - i);
    return static_cast<int>(damaged);
}

// Digits from text on, after leading blanks; 0 when there are none. Library numbers stay
// within 0 to 32,767, so a long run of digits cannot overflow the 16-bit number.
std::int16_t parseNumber(const char* text, std::size_t length) {
    std::size_t i = 0;
    while (i < length && text[i] == ' ') ++i;
    std::int32_t value = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kMaxLibraryNumber) value = kMaxLibraryNumber;
    }
    return static_cast<std::int16_t>(value);
}

enum class LineKind { Ordinary, EntryStart, LibraryHeader, SessionHeader };

// Where the line after the CR at cr starts: one LF right after the CR belongs to its end.
std::size_t afterLineEnd(const char* data, std::size_t length, std::size_t cr) {
    std::size_t next = cr + 1;
    if (next < length && data[next] == '\n') ++next;
    return next;
}

// Bytes behind a piece's data that are read by the line scan and must be zero.
constexpr std::size_t kScanPad = 64;
// Words of one bit per byte for the largest piece, padding included.
constexpr std::size_t kScanWords = (kChunkSize + kScanPad) / 64 + 1;

// One pass over a piece finds every line end and every line that may start an entry or be a
// header: those beginning with "[" or with the first character of the header. Every other
// line is ordinary and changes nothing, and nearly every line of a catalog is one, so the
// scan then goes from one such line to the next without looking at the bytes between again.
// The piece begins at a line start; a line begins behind a CR, or behind the LF that directly
// follows a CR. The bytes from length up to the next multiple of 64 must be zero.
class LineMarks {
public:
    // crs and marked hold kScanWords words each.
    LineMarks(std::uint64_t* crs, std::uint64_t* marked) : crs_(crs), marked_(marked) {}

    void scan(const char* data, std::size_t length, char first, char second);

    // The first marked line start at or after from; kNoLine when there is none.
    std::size_t nextMarked(std::size_t from) const { return nextBit(marked_, from); }
    // The first CR at or after from; kNoLine when there is none.
    std::size_t nextCr(std::size_t from) const { return nextBit(crs_, from); }

private:
    std::size_t nextBit(const std::uint64_t* words, std::size_t from) const {
        if (from >= length_) return kNoLine;
        std::size_t w = from / 64;
        std::uint64_t bits = words[w] & (~std::uint64_t{0} << (from % 64));
        while (bits == 0) {
            if (++w >= words_) return kNoLine;
            bits = words[w];
        }
        const std::size_t at = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
        return at < length_ ? at : kNoLine;
    }

    std::uint64_t* crs_;
    std::uint64_t* marked_;
    std::size_t length_ = 0;
    std::size_t words_ = 0;
};

// A bit per byte of 64 bytes: set where the byte is c.
struct ByteMasks {
    std::uint64_t cr, lf, marker;
};

#if defined(__SSE2__)
inline ByteMasks masksOf(const char* block, char first, char second) {
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i m1 = _mm_set1_epi8(first);
    const __m128i m2 = _mm_set1_epi8(second);
    ByteMasks m{0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
        const int shift = 16 * k;
        m.cr |= static_cast<std::uint64_t>(
                    static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr))))
                << shift;
        m.lf |= static_cast<std::uint64_t>(
                    static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf))))
                << shift;
        const __m128i mk = _mm_or_si128(_mm_cmpeq_epi8(v, m1), _mm_cmpeq_epi8(v, m2));
        m.marker |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(mk)))
                    << shift;
    }
    return m;
}
#else
inline ByteMasks masksOf(const char* block, char first, char second) {
    ByteMasks m{0, 0, 0};
    for (int k = 0; k < 64; ++k) {
        const std::uint64_t bit = std::uint64_t{1} << k;
        const char c = block[k];
        if (c == '\r') m.cr |= bit;
        if (c == '\n') m.lf |= bit;
        if (c == first || c == second) m.marker |= bit;
    }
    return m;
}
#endif

void LineMarks::scan(const char* data, std::size_t length, char first, char second) {
    length_ = length;
    words_ = (length + 63) / 64;
    // A header character of '\0' (no such header) must not match the zero padding.
    if (second == '\0') second = first;
    std::uint64_t previousCr = 0;  // of the block before, for lines that begin across blocks
    std::uint64_t previousLf = 0;
    for (std::size_t w = 0; w < words_; ++w) {
        const ByteMasks m = masksOf(data + 64 * w, first, second);
        const std::uint64_t afterCr = (m.cr << 1) | (previousCr >> 63);
        const std::uint64_t afterCrLf =
            ((m.lf << 1) | (previousLf >> 63)) & ((m.cr << 2) | (previousCr >> 62));
        std::uint64_t starts = afterCr | afterCrLf;
        if (w == 0) starts |= 1;  // the piece begins at a line start
        crs_[w] = m.cr;
        marked_[w] = m.marker & starts;
        previousCr = m.cr;
        previousLf = m.lf;
    }
}

// The start of the last line of a piece, counting lines from from (a line start): the line
// that has no CR, or whose CR with its LF ends the piece.
std::size_t lastLineStart(const char* data, std::size_t length, std::size_t from) {
    std::size_t cr = length;
    while (cr > from && data[cr - 1] != '\r') --cr;
    if (cr == from) return from;  // no CR at all
    --cr;
    const std::size_t after = afterLineEnd(data, length, cr);
    if (after < length) return after;
    // The line that this CR ends starts behind the CR before it.
    std::size_t previous = cr;
    while (previous > from && data[previous - 1] != '\r') --previous;
    return previous == from ? from : afterLineEnd(data, length, previous - 1);
}

class Reader {
public:
    Reader(Catalog& state, ReaderEnv& env, ProgressDialog& progress)
        : state_(state),
          env_(env),
          progress_(progress),
          libHeader_(LoadText(kTxtLibHeader)),
          libField_(LoadText(kTxtLibField)) {}

    bool run(const std::string& fileName);

private:
    struct ChunkLoop {
        bool canceled = false;
        bool stopped = false;    // a condition the scan has reported already
        int readError = 0;       // of a seek or read, not reported yet
        bool shortened = false;  // fewer bytes than the size at the open were there
    };

    ChunkLoop readChunks(FileSystem::Handle file, std::int64_t fileSize, char* buffer);
    // The position the next piece starts at, or -1 after a condition already reported.
    std::int64_t scanChunk(std::int64_t position, char* data, std::size_t length, bool last);
    LineKind kindOf(const char* line, std::size_t length) const;
    bool actOnLibraryHeader(const char* line, std::size_t length, const char* next,
                            std::size_t available);
    bool actOnSessionHeader(const char* line, std::size_t lengthWithEnd);
    bool closeOpenEntry(const char* data, std::size_t& entryStart, std::size_t lineStart);
    bool createEntry(const char* text, std::size_t length);
    // An entry the reader passes over because no piece can hold it.
    void entryLost();
    bool outOfMemory();
    void sessionBroken();
    void pump() { env_.host.pumpMessages(); }

    Catalog& state_;
    ReaderEnv& env_;
    ProgressDialog& progress_;
    const std::string libHeader_;
    const std::string libField_;
    // The line scan's bits, kept in the headroom behind the read buffer.
    std::uint64_t* scanCrs_ = nullptr;
    std::uint64_t* scanMarked_ = nullptr;
    // Entries the filter did not want: they keep their places in the numbering.
    std::int32_t skipped_ = 0;
    // The file position up to which damaged bytes have been counted.
    std::int64_t damageCountedTo_ = 0;
    // Where the line after a library header begins when the piece that held the header
    // ended inside what could be "!SHORT!" and could not wait for the next piece (the header
    // began it): the next piece, which starts there, checks for the marker. -1: none.
    std::int64_t shortMarkerAt_ = -1;
};

Reader::ChunkLoop Reader::readChunks(FileSystem::Handle file, std::int64_t fileSize, char* buffer) {
    ChunkLoop outcome;
    std::int64_t position = 0;
    bool last = false;
    while (!last) {
        pump();
        if (progress_.cancelRequested()) {
            outcome.canceled = true;
            break;
        }
        // The size taken at the open bounds the read: a file that grows meanwhile is read no
        // further, and one that shrinks ends the read at its new end, with the catalog
        // suspect, since what was read is not the whole file.
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::int64_t>(kChunkSize, fileSize - position));
        std::size_t got = 0;
        outcome.readError = env_.fs.seek(file, position);
        if (outcome.readError == 0) {
            outcome.readError = env_.fs.read(file, buffer, wanted, got);
        }
        if (outcome.readError != 0) break;
        // The zero ends the data; the line scan reads whole blocks of 64 up to the padding.
        std::memset(buffer + got, 0, kScanPad);
        if (got < wanted) outcome.shortened = true;
        last = position + static_cast<std::int64_t>(got) >= fileSize || got < wanted;
        const std::int64_t next = scanChunk(position, buffer, got, last);
        if (next < 0) {
            outcome.stopped = true;
            break;
        }
        position = next == position ? position + static_cast<std::int64_t>(got) : next;
    }
    return outcome;
}

bool Reader::run(const std::string& fileName) {
    FileSystem& fs = env_.fs;
    FileSystem::Handle file = FileSystem::kNoHandle;
    int err = fs.open(fileName, FileSystem::Mode::Read, file);
    std::int64_t fileSize = 0;
    if (err == 0) {
        err = fs.size(file, fileSize);
        if (err != 0) fs.close(file);
    }
    if (err != 0) {
        env_.messages.ReportMessage(err, fileName);
        return false;
    }
    state_.FileSize = fileSize;

    // The headroom the read must have is allocated for real; its first part is the buffer,
    // the line scan's bits lie behind it.
    static_assert(kChunkSize + kScanPad + 2 * kScanWords * 8 + 8 <= kReadHeadroom);
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kReadHeadroom]);
    if (!buffer) {
        fs.close(file);
        env_.messages.ReportMessage(kMsgNoMemory, "");
        return false;
    }

    {
        constexpr std::size_t kBitsAt = (kChunkSize + kScanPad + 7) / 8 * 8;
        scanCrs_ = reinterpret_cast<std::uint64_t*>(buffer.get() + kBitsAt);
        scanMarked_ = scanCrs_ + kScanWords;
    }

    env_.suspectedCorruption = 0;
    const ChunkLoop outcome = readChunks(file, fileSize, buffer.get());
    if (outcome.readError != 0) {
        fs.close(file);
        env_.messages.ReportMessage(outcome.readError, fileName);
        return false;
    }
    if (outcome.shortened) env_.suspectedCorruption = 1;
    const bool canceled = outcome.canceled;
    const bool stopped = outcome.stopped;

    err = fs.close(file);
    buffer.reset();
    if (err != 0) {
        env_.messages.ReportMessage(err, fileName);
        return false;
    }
    // TapCIS closes every capture with a library header, the last one included, which has
    // counted one session too many.
    if (env_.tapcis && state_.SessionCounter > 0) --state_.SessionCounter;
    if (env_.observer) env_.observer->sessionCounterChanged();

    if (canceled) {
        state_.emptyAll();
        progress_.close();
        env_.messages.ReportMessage(kMsgReadCanceled, "");
        return false;
    }
    if (stopped) return false;
    if (state_.entries.isEmpty() && skipped_ == 0) {
        state_.SessionCounter = 0;
        if (env_.observer) env_.observer->sessionCounterChanged();
        progress_.close();
        env_.messages.ReportMessage(kMsgNoEntries, "");
        return false;
    }
    return true;
}

LineKind Reader::kindOf(const char* line, std::size_t length) const {
    if (length == 0) return LineKind::Ordinary;
    if (line[0] == '[') return LineKind::EntryStart;
    if (env_.tapcis) {
        if (length >= libHeader_.size() && line[0] == libHeader_[0] &&
            std::memcmp(line, libHeader_.data(), libHeader_.size()) == 0) {
            return LineKind::LibraryHeader;
        }
    } else if (line[0] == '<') {
        return LineKind::SessionHeader;
    }
    return LineKind::Ordinary;
}

std::int64_t Reader::scanChunk(std::int64_t position, char* data, std::size_t length, bool last) {
    // A piece that starts again at an open entry reads that entry's bytes a second time:
    // they are blanked again but were counted with the piece before, so that the damage of
    // a piece is the damage of the bytes it reads first.
    const std::size_t seen =
        damageCountedTo_ > position
            ? static_cast<std::size_t>(std::min<std::int64_t>(damageCountedTo_ - position,
                                                              static_cast<std::int64_t>(length)))
            : 0;
    cleanChunk(data, seen);
    const int damaged = cleanChunk(data + seen, length - seen);
    damageCountedTo_ = std::max(damageCountedTo_, position + static_cast<std::int64_t>(length));
    if (shortMarkerAt_ >= 0) {
        const bool here = shortMarkerAt_ == position;
        shortMarkerAt_ = -1;
        if (here && length >= kShortMarker.size() &&
            std::memcmp(data, kShortMarker.data(), kShortMarker.size()) == 0) {
            env_.messages.ReportMessage(kMsgShortDescriptions, "");
            return -1;
        }
    }
    std::size_t lineStart = 0;
    std::size_t entryStart = kNoEntry;
    bool stop = false;
    bool deferred = false;
    const char headerStart = env_.tapcis ? (libHeader_.empty() ? '\0' : libHeader_[0]) : '<';
    LineMarks marks(scanCrs_, scanMarked_);
    marks.scan(data, length, '[', headerStart);
    for (;;) {
        const std::size_t start = marks.nextMarked(lineStart);
        if (start == kNoLine) {
            lineStart = lastLineStart(data, length, lineStart);
            break;
        }
        lineStart = start;
        const std::size_t cr = marks.nextCr(lineStart);
        if (cr == kNoLine) {
            // An id line or a header line that runs past the end of a piece that is not the
            // last: the entry open before it ends where that line begins, so it is made now,
            // and the next piece starts at that line. Left open, the entry would start the
            // next piece, and with a header line longer than a piece behind it no piece could
            // hold the two. When an id line already starts the piece, the piece cannot hold
            // its entry: it is lost.
            if (!last) {
                const LineKind kind = kindOf(data + lineStart, length - lineStart);
                if (kind != LineKind::Ordinary && entryStart != kNoEntry) {
                    if (!closeOpenEntry(data, entryStart, lineStart)) stop = true;
                } else if (kind == LineKind::EntryStart && lineStart == 0) {
                    entryLost();
                }
            }
            break;
        }
        const std::size_t next = afterLineEnd(data, length, cr);
        // The last line of a piece is never acted on: it is read again with the next piece,
        // so a header on the boundary acts once.
        if (next >= length) break;

        const char* line = data + lineStart;
        const std::size_t lineLength = cr - lineStart;
        switch (kindOf(line, lineLength)) {
            case LineKind::Ordinary:
                break;
            case LineKind::EntryStart:
                if (entryStart != kNoEntry && !closeOpenEntry(data, entryStart, lineStart)) {
                    stop = true;
                }
                entryStart = lineStart;
                break;
            case LineKind::LibraryHeader: {
                // "!SHORT!" on the next line must be seen whole. When the piece ends inside
                // what could be it, the header waits for the next piece, which starts at or
                // before it (unless that would not move the reader on at all).
                const std::size_t available = length - next;
                const bool markerCut =
                    !last && available < kShortMarker.size() &&
                    std::memcmp(data + next, kShortMarker.data(), available) == 0;
                if (markerCut && lineStart > 0) {
                    // The entry the header closes is complete: made now, it does not hold
                    // the next piece at the piece's own start when it begins the piece.
                    if (entryStart != kNoEntry && !closeOpenEntry(data, entryStart, lineStart)) {
                        stop = true;
                    } else {
                        deferred = true;
                    }
                    break;
                }
                if (entryStart != kNoEntry && !closeOpenEntry(data, entryStart, lineStart)) {
                    stop = true;
                    break;
                }
                if (!actOnLibraryHeader(line, lineLength, data + next, available)) stop = true;
                // A header that begins the piece cannot wait (the next piece would start at it
                // again): it acts now, and the next piece, which starts at the line after it,
                // looks for the marker there.
                if (markerCut) shortMarkerAt_ = position + static_cast<std::int64_t>(next);
                break;
            }
            case LineKind::SessionHeader:
                if (entryStart != kNoEntry && !closeOpenEntry(data, entryStart, lineStart)) {
                    stop = true;
                    break;
                }
                if (!actOnSessionHeader(line, next - lineStart)) stop = true;
                break;
        }
        if (stop || deferred) break;
        lineStart = next;
    }
    if (damaged > kDamageLimit) env_.suspectedCorruption = 1;
    if (stop) return -1;
    if (last && entryStart != kNoEntry) {
        if (!createEntry(data + entryStart, length - entryStart)) return -1;
        entryStart = kNoEntry;
    }
    if (entryStart == 0) {
        // One entry fills the whole piece: the reader moves on behind it and the entry is
        // lost.
        entryLost();
    }
    pump();
    return position + static_cast<std::int64_t>(entryStart != kNoEntry ? entryStart : lineStart);
}

void Reader::entryLost() {
    // The same rule as for an entry over the length limit: the file counts as damaged, and the
    // entry still counts for its capture session, so that the session's closing header ends
    // it and the captures after it keep their numbers.
    env_.suspectedCorruption = 1;
    ++state_.EntriesSinceBreak;
}

bool Reader::closeOpenEntry(const char* data, std::size_t& entryStart, std::size_t lineStart) {
    // The entry ends with the CR of its last line; the LF after it is not part of it.
    std::size_t end = lineStart;
    if (end > entryStart && data[end - 1] == '\n') --end;
    const std::size_t start = entryStart;
    entryStart = kNoEntry;
    return createEntry(data + start, end - start);
}

bool Reader::actOnLibraryHeader(const char* line, std::size_t length, const char* next,
                                std::size_t available) {
    const std::size_t digitsAt = libHeader_.size();
    const std::size_t digits = length - digitsAt < 2 ? length - digitsAt : 2;
    state_.RunningLibNo = parseNumber(line + digitsAt, digits);

    if (available >= kShortMarker.size() &&
        std::memcmp(next, kShortMarker.data(), kShortMarker.size()) == 0) {
        env_.messages.ReportMessage(kMsgShortDescriptions, "");
        return false;
    }
    if (std::memchr(line, '!', length) != nullptr && state_.EntriesSinceBreak > 0) {
        sessionBroken();
    }
    return true;
}

bool Reader::actOnSessionHeader(const char* line, std::size_t lengthWithEnd) {
    state_.RunningLibNo = 0;
    if (state_.EntriesSinceBreak > 0) sessionBroken();
    const std::size_t keep = lengthWithEnd < kMaxSessionTitle ? lengthWithEnd : kMaxSessionTitle;
    TSessionObject* session = TSessionObject::CreateIn(state_.memory, std::string_view(line, keep),
                                                       state_.SessionCounter);
    if (session == nullptr) return outOfMemory();
    try {
        state_.sessions.add(session);
    } catch (const std::bad_alloc&) {
        session->~TSessionObject();
        return outOfMemory();
    }
    return true;
}

void Reader::sessionBroken() {
    ++state_.SessionCounter;
    state_.EntriesSinceBreak = 0;
    if (env_.observer) env_.observer->sessionCounterChanged();
}

bool Reader::createEntry(const char* text, std::size_t length) {
    pump();
    // Entries are counted when they close rather than when their first line is seen, so an
    // entry read again with the next piece counts once.
    if (length > kMaxEntryLength) {
        env_.suspectedCorruption = 1;
        ++state_.EntriesSinceBreak;
        return true;
    }
    // The library number changes only once the entry exists: a shortage leaves it as it was.
    bool hasLibField = false;
    std::int16_t libNo = state_.RunningLibNo;
    const std::string_view body(text, length);
    const std::size_t at = body.find(libField_);
    if (at != std::string_view::npos) {
        const std::size_t after = at + libField_.size();
        if (after < length) {
            libNo = parseNumber(text + after, length - after);
            hasLibField = true;
        } else {
            libNo = -1;
        }
    }

    if (env_.filter && !env_.filter->wanted({body, libNo, state_.SessionCounter, hasLibField,
                                             state_.entries.count() + skipped_})) {
        state_.RunningLibNo = libNo;
        ++state_.EntriesSinceBreak;
        ++skipped_;
        return true;
    }
    TCatObject* entry =
        TCatObject::CreateIn(state_.memory, text, length, libNo, state_.SessionCounter, hasLibField,
                             state_.entries.count() + skipped_);
    if (entry == nullptr) return outOfMemory();
    try {
        state_.entries.add(entry);
    } catch (const std::bad_alloc&) {
        entry->~TCatObject();
        return outOfMemory();
    }
    state_.RunningLibNo = libNo;
    ++state_.EntriesSinceBreak;
    if (env_.observer) {
        env_.observer->entryCountChanged();
        env_.observer->libraryChanged();
        env_.observer->sessionCounterChanged();
    }
    pump();
    return true;
}

bool Reader::outOfMemory() {
    state_.emptyAll();
    env_.messages.ReportMessage(kMsgNoMemory, "");
    return false;
}

}  // namespace

bool ReadCatalog(Catalog& state, ReaderEnv& env, const std::string& fileName) {
    std::unique_ptr<ProgressDialog> progress =
        OpenProgress(env.host, env.messages, kReadingCaption);
    if (!progress) return false;
    progress->setLine(ProgressLine::Top, kSectionsReading);

    if (!ReadSectionFile(state.libraries, env.fs, env.messages, env.sectionDir, fileName)) {
        state.libraries.flush();
    }
    progress->setLine(ProgressLine::Top,
                      state.libraries.isEmpty() ? kSectionsNone : kSectionsFound);
    env.host.pumpMessages();
    progress->setLine(ProgressLine::Middle, kCatalogReading);

    Reader reader(state, env, *progress);
    const bool ok = reader.run(fileName);
    // Closing is idempotent; every path leaves the main window enabled again.
    progress->close();
    return ok;
}

}  // namespace shelvo
