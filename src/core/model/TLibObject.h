#pragma once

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
// (at most 99 characters).
class TSessionObject {
public:
    explicit TSessionObject(std::string title) : title_(std::move(title)) {}
    const std::string& title() const { return title_; }

private:
    std::string title_;
};

}  // namespace shelvo
