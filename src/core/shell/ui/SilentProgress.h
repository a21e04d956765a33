#pragma once

#include <string>

#include "shell/ui/Host.h"

namespace shelvo {

// A progress dialog nobody sees and nobody can cancel: for hosts without a window (the
// command-line tool, benchmarks, fuzz targets), where a long operation runs through to its
// end. Its lines are dropped.
class SilentProgress : public ProgressDialog {
public:
    void setCaption(const std::string&) override {}
    void setLine(ProgressLine, const std::string&) override {}
    void disableCancel() override {}
    bool cancelRequested() const override { return false; }
    void close() override {}
};

}  // namespace shelvo
