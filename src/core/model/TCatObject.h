#pragma once

#include <cstdint>
#include <memory>

namespace shelvo {

// One catalog entry exactly as it stood in the catalog file, with the numbers the reader
// attached to it, the fields parsed out of its file line, and the user's marks. Created
// unparsed by the reader; Parse() splits it the first time anybody needs its fields.
class TCatObject {
public:
    // Takes ownership of text, a zero-terminated block allocated with new[].
    TCatObject(char* text, std::int16_t libNo, std::int32_t sessionNo, bool hasLibField,
               std::int32_t seqNo);
    ~TCatObject() = default;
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
    // Lines[0] is the whole text block (owned through block_); Lines[1..7] point into it
    // after Parse, each null when the entry has no such line.
    char* Lines[8] = {};
    std::int16_t DownloadMark = 0;  // 0 none, 1 marked, 2 written into a request
    std::int16_t DeleteMark = 0;
    std::int16_t Parsed = 0;

    // Length of the text block as created (before Parse put terminators into it).
    std::size_t textLength() const { return length_; }

private:
    // Line 2 into FileName, SizeText and the two dates; Lines must be split already.
    void parseFileLine();

    std::unique_ptr<char[]> block_;
    std::size_t length_;
};

}  // namespace shelvo
