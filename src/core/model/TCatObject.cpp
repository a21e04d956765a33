#include "model/TCatObject.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "model/TextArena.h"
#include "shell/text/CharCase.h"

namespace shelvo {

namespace {

constexpr std::size_t kFileLineCopy = 99;  // the file line is looked at only this far
constexpr std::size_t kNameField = 18;     // FileName and SizeText
constexpr std::size_t kDateField = 11;     // FileDate and ParenDate

std::uint16_t clampWidth(std::size_t n) {
    return static_cast<std::uint16_t>(std::min<std::size_t>(n, 0xFFFF));
}

// Copies at most limit characters of text into a field buffer, always terminated.
template <std::size_t N>
void setField(char (&field)[N], std::string_view text, std::size_t limit) {
    static_assert(N > 0);
    const std::size_t n = std::min({text.size(), limit, N - 1});
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

enum class LineChar : unsigned char { Token, Delimiter, End };

LineChar classOf(char c) {
    static constexpr auto kClasses = [] {
        std::array<LineChar, 256> table{};
        table[':'] = table[' '] = table[','] = LineChar::Delimiter;
        table['\0'] = LineChar::End;
        return table;
    }();
    return kClasses[static_cast<unsigned char>(c)];
}

// The first tokens of the file line: runs of delimiters count as one, so no token is empty.
// The layouts look at no more than six, so the split stops there.
struct FileLineTokens {
    static constexpr std::size_t kMax = 6;
    std::string_view tokens[kMax];
    std::size_t count = 0;
};

// The line is zero-terminated; the terminator is the only end the loops need to test for.
FileLineTokens fileLineTokens(const char* line) {
    FileLineTokens t;
    const char* p = line;
    while (t.count < FileLineTokens::kMax) {
        while (classOf(*p) == LineChar::Delimiter) ++p;
        const char* start = p;
        while (classOf(*p) == LineChar::Token) ++p;
        if (p == start) break;  // the end of the line
        t.tokens[t.count++] = std::string_view(start, static_cast<std::size_t>(p - start));
    }
    return t;
}

// The month number for a CompuServe month name; null when the name is not one of them.
const char* monthNumber(std::string_view name) {
    static constexpr std::string_view kNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static constexpr const char* kNumbers[12] = {"01", "02", "03", "04", "05", "06",
                                                 "07", "08", "09", "10", "11", "12"};
    if (name.size() != 3) return nullptr;
    for (int i = 0; i < 12; ++i) {
        if (name[0] == kNames[i][0] && name[1] == kNames[i][1] && name[2] == kNames[i][2])
            return kNumbers[i];
    }
    return nullptr;
}

// Whether a month piece starting with c could be one of the month names at all. A piece that
// cannot (a lower-case or digit month, say) means the date is not in CompuServe's form, and
// it is then kept exactly as written.
bool mayStartMonth(char c) {
    switch (c) {
        case 'A':
        case 'D':
        case 'F':
        case 'J':
        case 'M':
        case 'N':
        case 'O':
        case 'S':
            return true;
        default:
            return false;
    }
}

// dd-Mon-yy becomes yyMMdd in place. The result is cut to the field, so long pieces (a
// four-digit year, a spelled-out month) cannot run past it.
template <std::size_t N>
void convertDate(char (&date)[N]) {
    static_assert(kDateField < N);
    // The pieces point into a copy, so the result can be written straight into the field.
    char text[N];
    std::memcpy(text, date, N);
    std::string_view pieces[3] = {"00", "Jan", "00"};
    std::size_t i = 0;
    for (int p = 0; p < 3; ++p) {
        while (text[i] == '-') ++i;
        const std::size_t start = i;
        while (text[i] != '-' && text[i] != '\0') ++i;
        if (i == start) break;
        pieces[p] = std::string_view(text + start, i - start);
    }
    std::string_view month = pieces[1];
    if (!mayStartMonth(month[0])) return;
    if (const char* number = monthNumber(month)) month = number;
    std::size_t length = 0;
    for (const std::string_view piece : {pieces[2], month, pieces[0]}) {
        for (const char c : piece) {
            if (length == kDateField) break;
            date[length++] = c;
        }
    }
    date[length] = '\0';
}

}  // namespace

TCatObject::TCatObject(char* text, std::int16_t libNo, std::int32_t sessionNo, bool hasLibField,
                       std::int32_t seqNo)
    : SeqNo(seqNo),
      HasLibField(hasLibField ? 1 : 0),
      LibNo(libNo),
      SessionNo(sessionNo),
      length_(text ? static_cast<std::uint32_t>(std::strlen(text)) : 0) {
    Lines[0] = text;
}

TCatObject::TCatObject(char* text, std::size_t length, std::int16_t libNo, std::int32_t sessionNo,
                       bool hasLibField, std::int32_t seqNo)
    : SeqNo(seqNo),
      HasLibField(hasLibField ? 1 : 0),
      LibNo(libNo),
      SessionNo(sessionNo),
      length_(static_cast<std::uint32_t>(length)),
      inArena_(true) {
    Lines[0] = text;
}

TCatObject* TCatObject::CreateIn(TextArena& arena, const char* text, std::size_t length,
                                 std::int16_t libNo, std::int32_t sessionNo, bool hasLibField,
                                 std::int32_t seqNo) {
    void* at = arena.allocate(sizeof(TCatObject) + length + 1, alignof(TCatObject));
    if (at == nullptr) return nullptr;
    char* copy = static_cast<char*>(at) + sizeof(TCatObject);
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return new (at) TCatObject(copy, length, libNo, sessionNo, hasLibField, seqNo);
}

void TCatObject::Parse() {
    // Splitting ends the lines in place, so a second split would see one line only.
    if (Parsed) return;
    // The marks are the person's and are left alone: the list, the Mark menu and the bulk
    // marks set them on entries nobody has parsed yet, and a parse may come at any time after
    // (painting, filtering, sorting, saving, writing requests).
    MaxWidth = 0;
    for (int k = 1; k < 8; ++k) Lines[k] = nullptr;
    if (!Lines[0]) {
        Parsed = 1;
        return;
    }

    // The block holds no zero before its end until the splitting below puts them in, so
    // memchr over the rest of the text finds the same CR as strchr would, without a
    // second walk to find the end.
    char* const end = Lines[0] + length_;
    Lines[1] = Lines[0];
    for (int k = 2; k <= 7; ++k) {
        char* previous = Lines[k - 1];
        // Most entries have blank lines among their first six; those need no search.
        const std::size_t rest = static_cast<std::size_t>(end - previous);
        auto* cr = rest > 0 && *previous == '\r'
                       ? previous
                       : static_cast<char*>(std::memchr(previous, '\r', rest));
        if (!cr) break;
        *cr = '\0';
        char* next = cr + 1;
        if (*next == '\n') ++next;
        Lines[k] = next;
        MaxWidth = std::max(MaxWidth, clampWidth(static_cast<std::size_t>(cr - previous)));
    }

    if (char* desc = Lines[7]) {
        std::size_t length = static_cast<std::size_t>(end - desc);
        std::size_t run = 0;
        while (run < length && (desc[length - 1 - run] == '\r' || desc[length - 1 - run] == '\n'))
            ++run;
        // Captures often end with several blank lines; one line end is all the entry keeps.
        if (run > 2) {
            length -= run - 2;
            desc[length] = '\0';
        }
        DescLength = clampWidth(length);

        // Each piece is as wide as its text plus its CR; the last one has no CR.
        std::size_t breaks = 0;
        const char* piece = desc;
        const char* const descEnd = desc + length;
        while (const void* found =
                   std::memchr(piece, '\r', static_cast<std::size_t>(descEnd - piece))) {
            const char* cr = static_cast<const char*>(found);
            ++breaks;
            MaxWidth = std::max(MaxWidth, clampWidth(static_cast<std::size_t>(cr + 1 - piece)));
            piece = cr + 1;
        }
        MaxWidth = std::max(MaxWidth, clampWidth(static_cast<std::size_t>(descEnd - piece)));
        DescBreaks = clampWidth(breaks);
    }

    parseFileLine();
    Parsed = 1;
}

void TCatObject::parseFileLine() {
    FileName[0] = SizeText[0] = FileDate[0] = ParenDate[0] = '\0';
    const char* line = Lines[2] ? Lines[2] : "";
    // Only the start of a long line is looked at: the tokens come from a copy cut there.
    char cut[kFileLineCopy + 1];
    if (std::strlen(line) > kFileLineCopy) {
        std::memcpy(cut, line, kFileLineCopy);
        cut[kFileLineCopy] = '\0';
        line = cut;
    }
    const FileLineTokens split = fileLineTokens(line);
    const std::string_view* const tokens = split.tokens;

    if (split.count >= 1) {
        setField(FileName, tokens[0].substr(0, tokens[0].find('/')), kNameField);
        for (char* c = FileName; *c; ++c) *c = AsciiLower(*c);
    }

    if (split.count >= 2 && tokens[1] != "Bytes") {
        // NAME date size: without a size this is no file line we know, so the date is left
        // as written.
        setField(FileDate, tokens[1], kDateField);
        setField(ParenDate, tokens[1], kDateField);
        if (split.count < 3) return;
        // The size has the same 18-character field as in the Bytes layout.
        setField(SizeText, tokens[2], kNameField);
    } else if (split.count >= 3) {
        // NAME/type Bytes: size, Count: count, dd-Mon-yy(dd-Mon-yy)
        setField(SizeText, tokens[2], kNameField);
        if (split.count >= 6) {
            const std::string_view group = tokens[5];
            const std::size_t open = group.find('(');
            if (open == std::string_view::npos) {
                setField(FileDate, group, kDateField);
                setField(ParenDate, group, kDateField);
            } else {
                setField(FileDate, group.substr(0, open), kDateField);
                std::string_view inner = group.substr(open + 1);
                inner = inner.substr(0, inner.find(')'));
                setField(ParenDate, inner, kDateField);
            }
        }
    }
    // Most file lines have one date only, which both fields hold: it is converted once.
    static_assert(sizeof FileDate == sizeof ParenDate);
    const bool sameDate = std::memcmp(FileDate, ParenDate, sizeof FileDate) == 0;
    convertDate(FileDate);
    if (sameDate) {
        std::memcpy(ParenDate, FileDate, sizeof ParenDate);
    } else {
        convertDate(ParenDate);
    }
}

}  // namespace shelvo
