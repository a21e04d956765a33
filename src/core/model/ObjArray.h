#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/TCatObject.h"
#include "model/TLibObject.h"

namespace shelvo {

// A growable array of owned objects with an index range from 0 that grows in fixed steps,
// empty slots, and an ownership switch. While ownership is off (the sort moves entries
// between slots) replacing or emptying does not destroy; the caller keeps every object in
// exactly one slot and switches ownership back on.
template <typename T>
class ObjArray {
public:
    ObjArray(std::int32_t upper, std::int32_t delta) : delta_(delta) { cover(upper); }
    ~ObjArray() { flush(); }
    ObjArray(const ObjArray&) = delete;
    ObjArray& operator=(const ObjArray&) = delete;

    // Stores after the last used slot, growing when needed.
    void add(T* obj) { addAt(obj, lastUsed_ + 1); }
    // Stores at index, growing to cover it; an object already there is destroyed. A negative
    // index stores nothing (the object is destroyed when the array owns its elements).
    void addAt(T* obj, std::int32_t index) {
        if (index < 0) {
            if (owns_) destroy(obj);
            return;
        }
        grow(index);
        T*& slot = slotAt(index);
        if (slot) {
            if (owns_) destroy(slot);
            --count_;
        }
        slot = obj;
        if (obj) ++count_;
        if (index > lastUsed_) lastUsed_ = index;
    }
    // Overwrites a slot without destroying what was there (ownership off only).
    // An index outside the range is ignored.
    void putAt(T* obj, std::int32_t index) {
        if (index < 0 || index > upperBound()) return;
        slotAt(index) = obj;
    }
    // The object at index, or null for an empty slot or an index outside the range.
    T* at(std::int32_t index) const {
        if (index < 0 || index > upperBound()) return nullptr;
        return pages_[static_cast<std::size_t>(index) / kPage]
                     [static_cast<std::size_t>(index) % kPage];
    }
    std::int32_t count() const { return count_; }
    bool isEmpty() const { return count_ == 0; }
    std::int32_t upperBound() const { return upper_; }
    // Destroys every object (when owning) and leaves every slot empty; the range stays.
    void flush() {
        for (auto& page : pages_) {
            for (std::size_t i = 0; i < kPage; ++i) {
                T*& slot = page[i];
                if (slot && owns_) destroy(slot);
                slot = nullptr;
            }
        }
        count_ = 0;
        lastUsed_ = -1;
    }
    void ownsElements(bool owns) { owns_ = owns; }
    bool ownsElements() const { return owns_; }

private:
    // Objects made in a catalog's arena are only destructed; their memory goes with the arena.
    static void destroy(T* obj) {
        if constexpr (requires { obj->inArena(); }) {
            if (obj->inArena()) {
                obj->~T();
                return;
            }
        }
        delete obj;
    }

    void grow(std::int32_t index) {
        if (index <= upper_) return;
        const std::int64_t steps = (std::int64_t{index} - upper_ + delta_ - 1) / delta_;
        const std::int64_t upper = upper_ + steps * delta_;
        cover(static_cast<std::int32_t>(std::min<std::int64_t>(upper, INT32_MAX)));
    }

    // Makes the range reach upper. The slots are kept in pages that never move, so a large
    // array grows without copying its slots and without holding them twice meanwhile.
    void cover(std::int32_t upper) {
        const std::size_t pages = static_cast<std::size_t>(upper) / kPage + 1;
        pages_.reserve(pages);
        while (pages_.size() < pages) pages_.push_back(std::make_unique<T*[]>(kPage));
        upper_ = upper;
    }

    T*& slotAt(std::int32_t index) {
        return pages_[static_cast<std::size_t>(index) / kPage]
                     [static_cast<std::size_t>(index) % kPage];
    }

    static constexpr std::size_t kPage = 4096;
    std::vector<std::unique_ptr<T*[]>> pages_;
    std::int32_t upper_ = -1;
    std::int32_t delta_;
    std::int32_t count_ = 0;
    std::int32_t lastUsed_ = -1;
    bool owns_ = true;
};

// The entries, in the current sort order: slots 0 to count-1 without gaps.
class TCatObjArray : public ObjArray<TCatObject> {
public:
    TCatObjArray() : ObjArray(50, 50) {}
};

// The library names, indexed by library number; slots without a library are empty.
class TLibObjArray : public ObjArray<TLibObject> {
public:
    TLibObjArray() : ObjArray(21, 5) {}
};

// The WinCIS session titles in the order of the catalog.
class TSessionObjArray : public ObjArray<TSessionObject> {
public:
    TSessionObjArray() : ObjArray(5, 5) {}
};

}  // namespace shelvo
