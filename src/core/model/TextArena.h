#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace shelvo {

// Memory for the objects and text of one loaded catalog, handed out from large blocks: one
// allocation per block instead of one or two per entry keeps the allocator and the fresh-page
// faults out of the reading loop. Nothing is freed piecewise; release() frees every block at
// once, and it is the owner's job to destroy the objects living in them first.
class TextArena {
public:
    static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

    TextArena() = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    // size bytes aligned to align (a power of two, at most that of max_align_t); null when no
    // new block could be had. Requests larger than a block get a block of their own.
    void* allocate(std::size_t size, std::size_t align = 1) noexcept {
        std::size_t pad =
            (align - (reinterpret_cast<std::uintptr_t>(next_) & (align - 1))) & (align - 1);
        if (next_ == nullptr || pad + size > left_) {
            if (!addBlock(size)) return nullptr;
            pad = 0;  // a block starts aligned for anything
        }
        char* at = next_ + pad;
        next_ = at + size;
        left_ -= pad + size;
        return at;
    }

    // size bytes with no alignment, from blocks of their own: small objects that must be
    // aligned then follow each other without gaps in the blocks allocate() hands out, and
    // unaligned text does not cost them padding. Null when no new block could be had.
    void* allocateBytes(std::size_t size) noexcept {
        if (bytesNext_ == nullptr || size > bytesLeft_) {
            char* const keepNext = next_;
            const std::size_t keepLeft = left_;
            if (!addBlock(size)) return nullptr;
            bytesNext_ = next_;
            bytesLeft_ = left_;
            next_ = keepNext;
            left_ = keepLeft;
        }
        char* at = bytesNext_;
        bytesNext_ += size;
        bytesLeft_ -= size;
        return at;
    }

    // Frees every block. Whatever was placed in them must be gone already.
    void release() noexcept {
        blocks_.clear();
        next_ = bytesNext_ = nullptr;
        left_ = bytesLeft_ = 0;
    }

    std::size_t blockCount() const { return blocks_.size(); }

private:
    bool addBlock(std::size_t size) noexcept {
        const std::size_t bytes = size > kBlockSize ? size : kBlockSize;
        try {
            blocks_.reserve(blocks_.size() + 1);
        } catch (const std::bad_alloc&) {
            return false;
        }
        std::unique_ptr<char[]> block(new (std::nothrow) char[bytes]);
        if (!block) return false;
        next_ = block.get();
        left_ = bytes;
        blocks_.push_back(std::move(block));
        return true;
    }

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
    char* bytesNext_ = nullptr;  // the lane of allocateBytes()
    std::size_t bytesLeft_ = 0;
};

}  // namespace shelvo
