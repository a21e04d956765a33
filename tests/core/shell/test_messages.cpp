#include <gtest/gtest.h>

#include <string>

#include "FakeHost.h"
#include "shell/Messages.h"

namespace shelvo {
namespace {

TEST(ReportMessage, FileNotFoundIsAPlainBoxEndingInCancelingOperation) {
    FakeHost host;
    MessageReporter reporter(host);
    int button = reporter.ReportMessage(2, "x.cat");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "File or Path not found\r'x.cat'\r\rCanceling operation.");
    EXPECT_EQ(host.boxes[0].caption, "-- Shelvo --    #2");
    EXPECT_EQ(button, kIdOk);
    EXPECT_EQ(reporter.LastAnswer, 2);
}

}  // namespace
}  // namespace shelvo
