#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace shelvo {

class TextArena;

// One catalog entry exactly as it stood in the catalog file, with the numbers the reader
// attached to it, the fields parsed out of its file line, and the user's marks. Created
// unparsed by the reader; Parse() splits it the first time anybody needs its fields.
class TCatObject {
public:
    // Takes ownership of text, a zero-terminated block allocated with new[].
    TCatObject(char* text, std::int16_t libNo, std::int32_t sessionNo, bool hasLibField,
               std::int32_t seqNo);
    // An entry made in the catalog's memory, its text copied right behind it (length bytes and a
    // terminating zero): nothing is allocated per entry, and the text is near the fields that
    // describe it. Null when the memory ran short. Such an entry is destroyed with its
    // destructor alone; the memory goes when the arena is released.
    static TCatObject* CreateIn(TextArena& arena, const char* text, std::size_t length,
                                std::int16_t libNo, std::int32_t sessionNo, bool hasLibField,
                                std::int32_t seqNo);
    // Frees the text block unless the arena holds it. Nobody reassigns Lines[0]: it is the
    // entry's own block for its whole life.
    ~TCatObject() {
        if (!inArena_) delete[] Lines[0];
    }
    TCatObject(const TCatObject&) = delete;
    TCatObject& operator=(const TCatObject&) = delete;

    // Splits the text into its display lines (ending each line in place) and parses the file
    // line. Callers call it once, when Parsed is 0; it never reads outside the text.
    void Parse();

    std::int32_t SeqNo;  // position in reading order; 32-bit so big catalogs fit
    std::int16_t HasLibField;
    std::int16_t LibNo;
    std::uint16_t DescLength = 0;
    std::uint16_t DescBreaks = 0;
    std::int32_t SessionNo;
    std::uint16_t MaxWidth = 0;
    char FileName[20] = {};
    char SizeText[20] = {};
    char FileDate[13] = {};
    char ParenDate[13] = {};
    // Lines[0] is the whole text block (owned unless the arena holds it); Lines[1..7] point
    // into it after Parse, each null when the entry has no such line.
    char* Lines[8] = {};
    std::int16_t DownloadMark = 0;  // 0 none, 1 marked, 2 written into a request
    std::int16_t DeleteMark = 0;
    std::int16_t Parsed = 0;

private:
    // Kept here, beside the small fields above, where they take no room of their own: a big
    // catalog holds hundreds of thousands of entries.
    std::uint32_t length_;
    bool inArena_ = false;

public:
    // Length of the text block as created (before Parse put terminators into it).
    std::size_t textLength() const { return length_; }
    // Whether the entry lives in a catalog's arena rather than on its own on the heap.
    bool inArena() const { return inArena_; }

private:
    // Line 2 into FileName, SizeText and the two dates; Lines must be split already.
    void parseFileLine();

    TCatObject(char* text, std::size_t length, std::int16_t libNo, std::int32_t sessionNo,
               bool hasLibField, std::int32_t seqNo);
};

}  // namespace shelvo
