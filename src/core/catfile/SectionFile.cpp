#include "catfile/SectionFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "catfile/CatalogReader.h"
#include "shell/platform/Paths.h"
#include "shell/text/TextIds.h"

namespace shelvo {

namespace {

// The next line of data from pos on: a CR ends a line, and an LF right after it belongs to
// that line end. Returns false when no line is left.
bool nextLine(std::string_view data, std::size_t& pos, std::string_view& line) {
    if (pos >= data.size()) return false;
    const std::size_t cr = data.find('\r', pos);
    const std::size_t end = cr == std::string_view::npos ? data.size() : cr;
    line = data.substr(pos, end - pos);
    pos = end;
    if (pos < data.size()) {
        ++pos;
        if (pos < data.size() && data[pos] == '\n') ++pos;
    }
    return true;
}

enum class LibraryLine { Skip, Store };

// Splits a library line into its number and name. A line with no token, a number beyond
// what the library array may hold, or a number with no name after it stores nothing.
LibraryLine parseLibraryLine(std::string_view line, int& number, std::string_view& name) {
    std::size_t i = 0;
    while (i < line.size() && line[i] == ' ') ++i;
    if (i == line.size()) return LibraryLine::Skip;
    const std::size_t tokenEnd = std::min(line.find(' ', i), line.size());
    number = 0;
    for (std::size_t d = i; d < tokenEnd && line[d] >= '0' && line[d] <= '9'; ++d) {
        number = number * 10 + (line[d] - '0');
        if (number > kMaxLibraryNumber) return LibraryLine::Skip;
    }
    if (tokenEnd + 1 >= line.size()) return LibraryLine::Skip;
    name = line.substr(tokenEnd + 1);
    return LibraryLine::Store;
}

// Reads at most kMaxSectionFileSize bytes; false when the file cannot be read at all.
// tooLarge tells whether the file held more.
bool readSmallFile(FileSystem& fs, const std::string& path, char* buffer, std::size_t& got,
                   bool& tooLarge) {
    FileSystem::Handle file = FileSystem::kNoHandle;
    if (fs.open(path, FileSystem::Mode::Read, file) != 0) return false;
    std::int64_t size = 0;
    int err = fs.size(file, size);
    if (err == 0) err = fs.read(file, buffer, kMaxSectionFileSize, got);
    fs.close(file);
    if (err != 0) return false;
    tooLarge = static_cast<std::int64_t>(got) < size;
    return true;
}

}  // namespace

namespace {

std::string findIn(FileSystem& fs, const std::string& dir, const std::string& name) {
    const std::string found = fs.findNoCase(dir, name);
    if (found.empty()) return {};
    if (dir.empty()) return found;
    const char lastChar = dir.back();
    return lastChar == '/' || lastChar == '\\' ? dir + found : dir + "/" + found;
}

}  // namespace

std::string FindSectionFile(FileSystem& fs, const std::string& sectionDir,
                            const std::string& catalogFileName) {
    const std::size_t namePos = FileNamePart(catalogFileName);
    std::string base = catalogFileName.substr(namePos);
    base = base.substr(0, base.find('.')) + ".sec";
    // An empty section directory means beside the catalog; only a catalog named without a
    // directory has it in the current one.
    if (!sectionDir.empty() || namePos == 0) {
        std::string found = findIn(fs, sectionDir, base);
        if (!found.empty() || namePos == 0) return found;
    }
    // A catalog copied out of a navigator's tree usually travels with its section file, and
    // a person who never configured the section directory still expects its library names.
    const std::string besideCatalog = catalogFileName.substr(0, namePos);
    return findIn(fs, besideCatalog, base);
}

bool ReadSectionFile(TLibObjArray& libraries, FileSystem& fs, MessageReporter& messages,
                     const std::string& sectionDir, const std::string& catalogFileName) {
    const std::string path = FindSectionFile(fs, sectionDir, catalogFileName);
    if (path.empty()) return false;

    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kMaxSectionFileSize + 1]);
    if (!buffer) {
        messages.ReportMessage(kMsgNoMemory, "");
        return false;
    }
    std::size_t got = 0;
    bool tooLarge = false;
    // A section file that cannot be read is treated like a missing one: the catalog is still
    // read and shows that its library names are missing.
    if (!readSmallFile(fs, path, buffer.get(), got, tooLarge)) return false;
    if (tooLarge) return true;

    // The data is a zero-terminated text: a zero byte ends it.
    const std::string_view data(buffer.get(), strnlen(buffer.get(), got));
    const std::string marker = LoadText(kTxtLibrariesMarker);
    std::size_t pos = 0;
    std::string_view line;
    bool inLibraries = false;
    while (nextLine(data, pos, line)) {
        if (!inLibraries) {
            inLibraries = line == marker;
            continue;
        }
        int number = 0;
        std::string_view name;
        if (parseLibraryLine(line, number, name) == LibraryLine::Skip) continue;
        try {
            auto library = std::make_unique<TLibObject>(std::string(name));
            libraries.addAt(library.get(), number);
            library.release();
        } catch (const std::bad_alloc&) {
            libraries.flush();
            messages.ReportMessage(kMsgNoMemory, "");
            return false;
        }
    }
    return true;
}

std::string LibraryName(const Catalog& state, int libNo) {
    if (state.entries.isEmpty()) return {};
    if (state.libraries.isEmpty()) return LoadText(kTxtSectionMissing);
    const TLibObject* library = state.libraries.at(libNo);
    if (library == nullptr) return LoadText(kTxtLibNameNotFound);
    return library->name();
}

}  // namespace shelvo
