// Help > Check for Updates against a real MariaDB server the tests start on
// 127.0.0.1, a port where nothing listens, and one where nothing answers. The
// password comes from a store in memory here; keyring_store_test.cpp runs
// the same check with the system keyring.
#include <gtest/gtest.h>
#include <QDesktopServices>
#include <QProgressDialog>
#include <QPushButton>
#include <QThreadPool>
#include <memory>

#include "document/quorrel_doc.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/update_check_command.h"
#include "shell/update_settings.h"
#include "support/app_fixture.h"
#include "support/child_process.h"
#include "support/memory_password_store.h"
#include "support/modal_answerer.h"
#include "support/update_test_server.h"
#include "support/url_catcher.h"

namespace quarnet::test {
namespace {

using Answer = ruvola::UserInterface::Answer;
using ruvola::test::UpdateTestServer;
using Texts = std::vector<std::string>;

const std::string kLatest = "You have the latest version of the model.";
const std::string kQuestion =
    "A new version is available.  Click OK to go to the CORVASH RUVOLA model home page.";
const QString kHomePage = QStringLiteral("https://example.org/ruvola");

class UpdateCheckCommandTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        SetPasswordStore(&passwords_);
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser_, "Catch");
        ASSERT_TRUE(Start());
    }
    void TearDown() override {
        AppTest::TearDown();
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        SetPasswordStore(nullptr);
    }

    // Points the settings at the test account on 127.0.0.1:`port` and keeps
    // `password` for it in the test's store.
    void UseServer(int port, const QString& password = UpdateTestServer::kPassword) {
        UpdateServerSettings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = port;
        settings.account = UpdateTestServer::kAccount;
        settings.schema = UpdateTestServer::kSchema;
        settings.homePage = kHomePage;
        SaveUpdateServerSettings(settings);
        passwords_.entries.insert(UpdatePasswordKey(settings), password);
    }

    // Runs the command; what it wrote to standard output.
    std::string RunCheck() {
        ui_.messages.clear();
        ui_.questions.clear();
        testing::internal::CaptureStdout();
        EXPECT_TRUE(Frame().RunCommand(cmd::kCheckForUpdates));
        ProcessEvents();
        return testing::internal::GetCapturedStdout();
    }

    MemoryPasswordStore passwords_;
    UrlCatcher browser_;
};

// One server for the tests of a process; stopped even when they fail.
class UpdateCheckServerTest : public UpdateCheckCommandTest {
  protected:
    static void SetUpTestSuite() { server_ = std::make_unique<UpdateTestServer>(); }
    static void TearDownTestSuite() { server_.reset(); }
    void SetUp() override {
        UpdateCheckCommandTest::SetUp();
        ASSERT_EQ(server_->Error(), "");
        UseServer(server_->Port());
    }

    static std::unique_ptr<UpdateTestServer> server_;
};

std::unique_ptr<UpdateTestServer> UpdateCheckServerTest::server_;

TEST_F(UpdateCheckServerTest, EachReleaseVersionGetsItsAnswerAndCancelEndsTheQuestion) {
    const struct {
        const char* release;
        Texts messages;
        Texts questions;
    } cases[] = {
        {"1, 5, 83, 0", {kLatest}, {}},
        {"1, 6, 0, 0", {}, {kQuestion}},
        {"1, 5, 82, 9", {kLatest}, {}},  // the application is newer
        {"2", {}, {kQuestion}},          // 2, 2, 2, 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        ASSERT_EQ(server_->SetReleaseVersion(c.release), "");
        ui_.yesNoAnswers = {Answer::No};  // Cancel on the question
        EXPECT_EQ(RunCheck(), "");
        EXPECT_EQ(ui_.messages, c.messages);
        EXPECT_EQ(ui_.questions, c.questions);
        EXPECT_TRUE(browser_.urls.isEmpty());
        EXPECT_TRUE(Frame().isVisible());
    }
}

TEST_F(UpdateCheckServerTest, OkOpensTheHomePageAndClosesTheAppAfterTheUsualQuestions) {
    ASSERT_EQ(server_->SetReleaseVersion("1, 6, 0, 0"), "");
    CQuorrelDoc* doc = app_->NewDocument(ruvola::DisplayMode::Modified);
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(true);
    const std::string save = "Save changes to " + doc->Title().toStdString() + "?";

    // OK, then Cancel on saving the changed project: the application stays.
    ui_.yesNoAnswers = {Answer::Yes, Answer::Cancel};
    RunCheck();
    EXPECT_EQ(ui_.questions, (Texts{kQuestion, save}));
    EXPECT_EQ(browser_.urls, QList<QUrl>{QUrl(kHomePage)});
    EXPECT_TRUE(Frame().isVisible());

    // OK, then No: the project closes unsaved and so does the application.
    ui_.yesNoAnswers = {Answer::Yes, Answer::No};
    RunCheck();
    EXPECT_EQ(ui_.questions, (Texts{kQuestion, save}));
    EXPECT_EQ(browser_.urls.size(), 2);
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(UpdateCheckServerTest, RefusalsShowTheLibrarysMessageAndTheSqlStateOnStandardOutput) {
    ASSERT_EQ(server_->SetReleaseVersion("1, 6, 0, 0"), "");
    UseServer(server_->Port(), QStringLiteral("not the password"));
    std::string out = RunCheck();
    EXPECT_EQ(ui_.messages,
              Texts{"ERROR: Access denied for user 'quarnet'@'127.0.0.1' (using password: YES)"});
    EXPECT_EQ(out, ", SQLState: 28000)\n");
    EXPECT_TRUE(ui_.questions.empty());

    UseServer(server_->Port());
    ASSERT_EQ(server_->DropTable(), "");
    out = RunCheck();
    EXPECT_EQ(ui_.messages, Texts{"ERROR: Table 'updates.software' doesn't exist"});
    EXPECT_EQ(out, ", SQLState: 42S02)\n");
    EXPECT_TRUE(ui_.questions.empty());
}

TEST_F(UpdateCheckCommandTest, NoServerAtAllIsTheLibrarysConnectionError) {
    UseServer(ruvola::test::FreeLoopbackPort());
    const std::string out = RunCheck();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].rfind("ERROR: Can't connect to server on '127.0.0.1'", 0), 0u)
        << ui_.messages[0];
    EXPECT_EQ(out, ", SQLState: HY000)\n");
    EXPECT_TRUE(ui_.questions.empty());
}

TEST_F(UpdateCheckCommandTest, NoServerSetUpSaysWhereToEnterOne) {
    const std::string out = RunCheck();
    EXPECT_EQ(ui_.messages, Texts{kNoUpdateServerMessage});
    EXPECT_NE(ui_.messages.front().find("Help > Update Server"), std::string::npos);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(ui_.questions.empty());
}

TEST_F(UpdateCheckCommandTest, CancelEndsTheWaitForASilentServerWithNothingMoreShown) {
    ruvola::test::SilentListener silent;
    ASSERT_NE(silent.Port(), 0);
    UseServer(silent.Port());
    QString label;
    bool busyIndicator = false;
    bool modal = false;
    // The busy dialog is answered from the event loop the check waits in:
    // the window is not frozen meanwhile.
    ModalAnswerer<QProgressDialog> cancel([&](QProgressDialog& busy) {
        label = busy.labelText();
        busyIndicator = busy.minimum() == 0 && busy.maximum() == 0;
        modal = busy.windowModality() == Qt::WindowModal;
        for (QPushButton* button : busy.findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Cancel")) button->click();
        }
    });
    EXPECT_EQ(RunCheck(), "");
    // The wait ended before the query did: that one waits for its time-out.
    EXPECT_GT(QThreadPool::globalInstance()->activeThreadCount(), 0);
    EXPECT_EQ(cancel.Count(), 1);
    EXPECT_EQ(label, QStringLiteral("Checking for updates..."));
    EXPECT_TRUE(busyIndicator);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_TRUE(ui_.questions.empty());
    EXPECT_TRUE(Frame().isVisible());
}

}  // namespace
}  // namespace quarnet::test
