#pragma once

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
    ObjArray(std::int32_t upper, std::int32_t delta)
        : slots_(static_cast<std::size_t>(upper) + 1), delta_(delta) {}
    ~ObjArray() { flush(); }
    ObjArray(const ObjArray&) = delete;
    ObjArray& operator=(const ObjArray&) = delete;

    // Stores after the last used slot, growing when needed.
    void add(T* obj) { addAt(obj, lastUsed_ + 1); }
    // Stores at index, growing to cover it; an object already there is destroyed. A negative
    // index stores nothing (the object is destroyed when the array owns its elements).
    void addAt(T* obj, std::int32_t index) {
        if (index < 0) {
            if (owns_) delete obj;
            return;
        }
        grow(index);
        T*& slot = slots_[static_cast<std::size_t>(index)];
        if (slot) {
            if (owns_) delete slot;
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
        slots_[static_cast<std::size_t>(index)] = obj;
    }
    // The object at index, or null for an empty slot or an index outside the range.
    T* at(std::int32_t index) const {
        if (index < 0 || index > upperBound()) return nullptr;
        return slots_[static_cast<std::size_t>(index)];
    }
    std::int32_t count() const { return count_; }
    bool isEmpty() const { return count_ == 0; }
    std::int32_t upperBound() const { return static_cast<std::int32_t>(slots_.size()) - 1; }
    // Destroys every object (when owning) and leaves every slot empty; the range stays.
    void flush() {
        for (T*& slot : slots_) {
            if (slot && owns_) delete slot;
            slot = nullptr;
        }
        count_ = 0;
        lastUsed_ = -1;
    }
    void ownsElements(bool owns) { owns_ = owns; }
    bool ownsElements() const { return owns_; }

private:
    void grow(std::int32_t index) {
        if (index <= upperBound()) return;
        std::int64_t upper = upperBound();
        while (upper < index) upper += delta_;
        slots_.resize(static_cast<std::size_t>(upper) + 1, nullptr);
    }

    std::vector<T*> slots_;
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
