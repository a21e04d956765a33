// Builds a catalog entry from arbitrary bytes and parses it: whatever the text, Parse must
// stay inside it and leave every field terminated within its buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "model/TCatObject.h"

namespace {

template <std::size_t N>
void checkField(const char (&field)[N], std::size_t limit) {
    if (::strnlen(field, N) > limit) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    char* text = new char[size + 1];
    std::memcpy(text, data, size);
    text[size] = '\0';
    shelvo::TCatObject entry(text, 1, 0, false, 0);
    entry.Parse();

    const char* begin = entry.Lines[0];
    const char* end = begin + entry.textLength();
    std::size_t total = 0;
    for (int k = 1; k < 8; ++k) {
        const char* line = entry.Lines[k];
        if (!line) continue;
        if (line < begin || line > end) std::abort();
        total += std::strlen(line);
    }
    if (total > entry.textLength()) std::abort();
    checkField(entry.FileName, 18);
    checkField(entry.SizeText, 18);
    checkField(entry.FileDate, 11);
    checkField(entry.ParenDate, 11);
    if (entry.Lines[7] && entry.DescLength != std::strlen(entry.Lines[7])) std::abort();

    // A second call must not split the already split lines again.
    char fileName[20];
    std::memcpy(fileName, entry.FileName, sizeof fileName);
    entry.Parse();
    if (std::memcmp(fileName, entry.FileName, sizeof fileName) != 0) std::abort();
    return 0;
}
