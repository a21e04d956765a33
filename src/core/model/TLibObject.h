#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "model/TextArena.h"

namespace shelvo {

// One forum library: its name as the section file gives it (bytes kept as read).
class TLibObject {
public:
    explicit TLibObject(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// One WinCIS capture session: the session header line exactly as read, with its CR LF
// (at most 99 characters), and the session number the entries after it were given. The two
// differ from the header's place in the array when a header has no entries after it (two
// headers in a row share one number) or entries come before the first header; the writer
// puts each header back above its own entries by that number.
//
// A catalog can hold millions of these, so the object is one pointer, to a block that holds a
// kind byte, the session number, the title's length and the title's bytes. The reader makes
// sessions in the catalog's arena, the block right behind the object and, for a title of up to 255
// bytes (every title the reader keeps), a one-byte length; any other session owns a heap block.
class TSessionObject {
public:
    explicit TSessionObject(std::string_view title, std::int32_t sessionNo = 0)
        : block_(fill(new char[kLongHeader + title.size()], kOwned, title, sessionNo)) {}
    ~TSessionObject() {
        if (block_[0] == kOwned) delete[] block_;
    }
    TSessionObject(const TSessionObject&) = delete;
    TSessionObject& operator=(const TSessionObject&) = delete;

    // Made in the arena; null when the memory ran short. Destroyed with its destructor alone.
    // The objects lie side by side and their blocks elsewhere, unaligned, so that neither
    // pays for padding.
    static TSessionObject* CreateIn(TextArena& arena, std::string_view title,
                                    std::int32_t sessionNo) {
        const char kind = title.size() <= 0xFF ? kArenaShort : kArenaLong;
        const std::size_t header = kind == kArenaShort ? kShortHeader : kLongHeader;
        void* at = arena.allocate(sizeof(TSessionObject), alignof(TSessionObject));
        if (at == nullptr) return nullptr;
        auto* block = static_cast<char*>(arena.allocateBytes(header + title.size()));
        if (block == nullptr) return nullptr;
        return new (at) TSessionObject(Placed{}, fill(block, kind, title, sessionNo));
    }

    std::string title() const { return std::string(titleView()); }
    std::string_view titleView() const {
        if (block_[0] == kArenaShort) {
            return std::string_view(block_ + kShortHeader,
                                    static_cast<unsigned char>(block_[kLengthAt]));
        }
        std::uint32_t length = 0;
        std::memcpy(&length, block_ + kLengthAt, sizeof length);
        return std::string_view(block_ + kLongHeader, length);
    }
    std::int32_t sessionNo() const {
        std::int32_t number = 0;
        std::memcpy(&number, block_ + kNumberAt, sizeof number);
        return number;
    }
    bool inArena() const { return block_[0] != kOwned; }

private:
    static constexpr char kOwned = 0;
    static constexpr char kArenaShort = 1;
    static constexpr char kArenaLong = 2;
    static constexpr std::size_t kNumberAt = 1;
    static constexpr std::size_t kLengthAt = kNumberAt + sizeof(std::int32_t);
    static constexpr std::size_t kShortHeader = kLengthAt + 1;
    static constexpr std::size_t kLongHeader = kLengthAt + sizeof(std::uint32_t);

    struct Placed {};
    TSessionObject(Placed, char* block) : block_(block) {}

    static char* fill(char* block, char kind, std::string_view title, std::int32_t sessionNo) {
        block[0] = kind;
        std::memcpy(block + kNumberAt, &sessionNo, sizeof sessionNo);
        std::size_t header = kShortHeader;
        if (kind == kArenaShort) {
            block[kLengthAt] = static_cast<char>(static_cast<unsigned char>(title.size()));
        } else {
            const auto length = static_cast<std::uint32_t>(title.size());
            std::memcpy(block + kLengthAt, &length, sizeof length);
            header = kLongHeader;
        }
        if (!title.empty()) std::memcpy(block + header, title.data(), title.size());
        return block;
    }

    char* block_;
};

}  // namespace shelvo
