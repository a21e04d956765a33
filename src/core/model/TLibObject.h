#pragma once

#include <cstdint>
#include <string>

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
class TSessionObject {
public:
    explicit TSessionObject(std::string title, std::int32_t sessionNo = 0)
        : title_(std::move(title)), sessionNo_(sessionNo) {}
    const std::string& title() const { return title_; }
    std::int32_t sessionNo() const { return sessionNo_; }

private:
    std::string title_;
    std::int32_t sessionNo_;
};

}  // namespace shelvo
