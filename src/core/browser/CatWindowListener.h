#pragma once

#include <cstdint>

namespace shelvo {

// What the catalog window tells the views that show its catalog besides the entry view (the
// entry list). Every change of the entries, their marks or the current entry ends in exactly
// one of these calls, made after the change is complete.
class CatWindowListener {
public:
    virtual ~CatWindowListener() = default;
    // The entries were replaced, emptied or added to (an open, an append, a failed read).
    virtual void entriesReset() = 0;
    // The same entries stand in another order (a sort).
    virtual void entriesReordered() = 0;
    // Delete or Download marks changed on some entries.
    virtual void marksChanged() = 0;
    // Another index is current; it may be past the end right after an append.
    virtual void currentChanged(std::int32_t index) = 0;
    // A read, sort or search starts or ends pumping events. In between, the entries may be
    // half read or half sorted: a listener shows nothing new and accepts nothing.
    virtual void busyChanged(bool busy) = 0;
    // The Find dialog's settings changed (what a search matches, and where).
    virtual void searchSettingsChanged() {}
};

// An order of entries that the moves to the first, last, next and previous entry walk instead
// of the catalog's while it is active (the entry list while a filter is set). Indices are the
// catalog's; -1 means there is no such entry.
class EntryWalk {
public:
    virtual ~EntryWalk() = default;
    virtual bool walkActive() const = 0;
    virtual std::int32_t walkFirst() const = 0;
    virtual std::int32_t walkLast() const = 0;
    virtual std::int32_t walkNext(std::int32_t index) const = 0;
    virtual std::int32_t walkPrevious(std::int32_t index) const = 0;
    // Whether the walk holds the entry at index: a search while the walk is active passes over
    // the entries it does not hold.
    virtual bool walkShows(std::int32_t index) const = 0;
};

}  // namespace shelvo
