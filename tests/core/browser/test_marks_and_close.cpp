#include <gtest/gtest.h>

#include "MainWindowHarness.h"

namespace shelvo::test {
namespace {

class MarkTest : public ::testing::Test {
protected:
    Harness h;
    void SetUp() override { h.open(h.catalog("five.cat", {5})); }
    void markDownloadAt(int number) {
        h.main.dispatch(kCmdFirstEntry);
        for (int n = 1; n < number; ++n) h.main.dispatch(kCmdPageDown);
        h.main.dispatch(kCmdMarkDownload);
    }
    bool writeDlEnabled() {
        return h.view.menuEnabled(kCmdWriteDL) && h.view.buttonEnabled(kCmdWriteDL) &&
               h.main.isEnabled(kCmdWriteDL);
    }
    bool writeDlGrayed() {
        return !h.view.menuEnabled(kCmdWriteDL) && !h.view.buttonEnabled(kCmdWriteDL) &&
               !h.main.isEnabled(kCmdWriteDL);
    }
};

TEST_F(MarkTest, WriteDlStaysEnabledUntilTheLastDownloadMarkIsRemoved) {
    EXPECT_TRUE(writeDlGrayed());
    markDownloadAt(1);
    EXPECT_TRUE(writeDlEnabled());
    markDownloadAt(3);
    markDownloadAt(5);
    EXPECT_EQ(h.state().DownloadCount, 3);

    markDownloadAt(3);  // unmark one
    EXPECT_EQ(h.state().DownloadCount, 2);
    EXPECT_TRUE(writeDlEnabled());
    markDownloadAt(1);
    EXPECT_TRUE(writeDlEnabled());
    markDownloadAt(5);
    EXPECT_EQ(h.state().DownloadCount, 0);
    EXPECT_TRUE(writeDlGrayed());
}

TEST_F(MarkTest, MarksShowInMenuButtonsAndFollowTheCurrentEntry) {
    h.main.dispatch(kCmdMarkDownload);
    EXPECT_TRUE(h.view.menuChecked(kCmdMarkDownload));
    EXPECT_TRUE(h.view.buttonDown(kCmdMarkDownload));
    EXPECT_EQ(h.view.log.back(), "repaint:noerase");
    h.main.dispatch(kCmdMarkDelete);
    EXPECT_TRUE(h.view.menuChecked(kCmdMarkDelete));
    EXPECT_TRUE(h.view.buttonDown(kCmdMarkDelete));
    EXPECT_EQ(h.state().DeleteCount, 1);

    h.main.dispatch(kCmdPageDown);
    EXPECT_FALSE(h.view.menuChecked(kCmdMarkDownload));
    EXPECT_FALSE(h.view.buttonDown(kCmdMarkDownload));
    EXPECT_FALSE(h.view.menuChecked(kCmdMarkDelete));
    EXPECT_FALSE(h.view.buttonDown(kCmdMarkDelete));

    h.main.dispatch(kCmdPageUp);
    EXPECT_TRUE(h.view.menuChecked(kCmdMarkDownload));
    EXPECT_TRUE(h.view.buttonDown(kCmdMarkDelete));
    h.main.dispatch(kCmdMarkDelete);
    EXPECT_EQ(h.state().DeleteCount, 0);
    EXPECT_FALSE(h.view.buttonDown(kCmdMarkDelete));
}

TEST_F(MarkTest, ARequestedEntryShowsCheckedAndGrayedAndCannotBeToggled) {
    h.main.dispatch(kCmdPageDown);
    h.cat().CurrentEntry()->DownloadMark = 2;
    h.main.dispatch(kCmdPageUp);
    h.main.dispatch(kCmdPageDown);
    EXPECT_TRUE(h.view.menuChecked(kCmdMarkDownload));
    EXPECT_FALSE(h.view.menuEnabled(kCmdMarkDownload));
    EXPECT_TRUE(h.view.buttonDown(kCmdMarkDownload));
    EXPECT_FALSE(h.view.buttonEnabled(kCmdMarkDownload));

    EXPECT_FALSE(h.main.dispatch(kCmdMarkDownload));  // the Insert key does nothing
    h.cat().ToggleDownloadMark();                     // nor does a stray call
    EXPECT_EQ(h.cat().CurrentEntry()->DownloadMark, 2);
    EXPECT_EQ(h.state().DownloadCount, 0);

    h.main.dispatch(kCmdPageDown);  // an ordinary entry enables the item again
    EXPECT_TRUE(h.view.menuEnabled(kCmdMarkDownload));
    EXPECT_TRUE(h.main.dispatch(kCmdMarkDownload));
}

// The close check, answer by answer.
class CloseCheckTest : public MarkTest {
protected:
    std::vector<std::string> written;
    bool writeResult = true;
    std::int16_t saveBusyWhileWriting = 0;
    void installWriter() {
        h.main.features().writeCatalog = [this](const std::string& path) {
            written.push_back(path);
            saveBusyWhileWriting = h.state().SaveBusy;
            return writeResult;
        };
    }
    std::vector<std::string> boxCodes() {
        std::vector<std::string> codes;
        for (const auto& box : h.host.boxes) {
            auto hash = box.caption.rfind('#');
            codes.push_back(hash == std::string::npos ? "plain" : box.caption.substr(hash + 1));
        }
        return codes;
    }
};

TEST_F(CloseCheckTest, RefusesWithoutAskingWhileBusy) {
    h.main.dispatch(kCmdMarkDelete);
    for (std::int16_t CatWindowState::*flag :
         {&CatWindowState::Reading, &CatWindowState::SaveBusy, &CatWindowState::SortBusy}) {
        h.state().*flag = 1;
        EXPECT_FALSE(h.cat().CanClose());
        h.state().*flag = 0;
    }
    EXPECT_TRUE(h.host.boxes.empty());
}

TEST_F(CloseCheckTest, NothingMarkedClosesWithoutQuestions) {
    EXPECT_TRUE(h.cat().CanClose());
    EXPECT_TRUE(h.host.boxes.empty());
}

TEST_F(CloseCheckTest, DeleteMarksAnswered) {
    struct Case {
        const char* what;
        std::vector<int> answers;
        bool corrupt;
        bool haveWriter;
        bool writeOk;
        bool mayClose;
        std::vector<std::string> boxes;
        std::size_t writes;
    };
    const Case cases[] = {
        {"Cancel keeps the catalog", {kIdCancel}, false, true, true, false, {"693"}, 0},
        {"No closes without writing", {kIdNo}, false, true, true, true, {"693"}, 0},
        {"Yes writes and closes", {kIdYes}, false, true, true, true, {"693"}, 1},
        {"Yes, write fails, ignore", {kIdYes, kIdYes}, false, true, false, true, {"693", "695"}, 1},
        {"Yes, write fails, keep", {kIdYes, kIdNo}, false, true, false, false, {"693", "695"}, 1},
        {"Yes, corrupt, Cancel", {kIdYes, kIdCancel}, true, true, true, false, {"693", "731"}, 0},
        {"Yes, corrupt, No: close unsaved",
         {kIdYes, kIdNo},
         true,
         true,
         true,
         true,
         {"693", "731"},
         0},
        {"Yes, corrupt, Yes: save", {kIdYes, kIdYes}, true, true, true, true, {"693", "731"}, 1},
        // Without a catalog writer a save is a failed write: the user is told and asked 695.
        {"Yes, no writer, keep",
         {kIdYes, kIdOk, kIdNo},
         false,
         false,
         false,
         false,
         {"693", "plain", "695"},
         0},
        {"Yes, no writer, ignore",
         {kIdYes, kIdOk, kIdYes},
         false,
         false,
         false,
         true,
         {"693", "plain", "695"},
         0},
    };
    h.main.dispatch(kCmdMarkDelete);
    for (const Case& c : cases) {
        h.host.boxes.clear();
        written.clear();
        h.main.SuspectedCorruption = c.corrupt ? 1 : 0;
        h.main.features().writeCatalog = nullptr;
        if (c.haveWriter) installWriter();
        writeResult = c.writeOk;
        for (int answer : c.answers) h.host.answerNext(answer);
        EXPECT_EQ(h.cat().CanClose(), c.mayClose) << c.what;
        EXPECT_EQ(boxCodes(), c.boxes) << c.what;
        EXPECT_EQ(written.size(), c.writes) << c.what;
        if (!written.empty()) {
            EXPECT_EQ(written[0], h.main.CurrentFile) << c.what;
            EXPECT_EQ(saveBusyWhileWriting, 1) << c.what;
        }
        EXPECT_EQ(h.state().SaveBusy, 0) << c.what;
        EXPECT_EQ(h.state().DeleteCount, 1) << c.what;
    }
    EXPECT_GT(h.view.focusCalls, 0);
}

TEST_F(CloseCheckTest, DownloadMarksAnswered) {
    h.main.dispatch(kCmdMarkDownload);
    int requests = 0;

    h.host.answerNext(kIdCancel);
    EXPECT_FALSE(h.cat().CanClose());
    h.host.answerNext(kIdNo);
    EXPECT_TRUE(h.cat().CanClose());

    // Yes without a request writer: the user hears why, and the close goes on, so the
    // program can always be left.
    h.main.features().writeDownloadRequest = nullptr;
    h.host.boxes.clear();
    h.host.answerNext(kIdYes);
    EXPECT_TRUE(h.cat().CanClose());
    EXPECT_EQ(boxCodes(), (std::vector<std::string>{"727", "plain"}));

    std::int16_t busy = 0;
    h.main.features().writeDownloadRequest = [&] {
        ++requests;
        busy = h.state().SaveBusy;
    };
    h.host.answerNext(kIdYes);
    EXPECT_TRUE(h.cat().CanClose());
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(busy, 1);
    EXPECT_EQ(h.state().SaveBusy, 0);
}

// Yes to the download question while requests cannot be written: after the box that says
// so, the delete question still comes, and its answer decides.
TEST_F(CloseCheckTest, UnavailableRequestWritingGoesOnToTheDeleteQuestion) {
    h.main.features().writeDownloadRequest = nullptr;
    h.main.dispatch(kCmdMarkDownload);
    h.main.dispatch(kCmdMarkDelete);
    h.host.answerNext(kIdYes);     // 727
    h.host.answerNext(kIdOk);      // not available
    h.host.answerNext(kIdCancel);  // 693
    EXPECT_FALSE(h.cat().CanClose());
    EXPECT_EQ(boxCodes(), (std::vector<std::string>{"727", "plain", "693"}));

    h.host.boxes.clear();
    h.host.answerNext(kIdYes);
    h.host.answerNext(kIdOk);
    h.host.answerNext(kIdNo);
    EXPECT_TRUE(h.cat().CanClose());
    EXPECT_EQ(boxCodes(), (std::vector<std::string>{"727", "plain", "693"}));
    EXPECT_EQ(h.state().SaveBusy, 0);
}

TEST_F(CloseCheckTest, DownloadQuestionComesBeforeTheDeleteQuestion) {
    installWriter();
    h.main.dispatch(kCmdMarkDownload);
    h.main.dispatch(kCmdMarkDelete);
    h.host.answerNext(kIdNo);
    h.host.answerNext(kIdNo);
    EXPECT_TRUE(h.cat().CanClose());
    EXPECT_EQ(boxCodes(), (std::vector<std::string>{"727", "693"}));
}

}  // namespace
}  // namespace shelvo::test
