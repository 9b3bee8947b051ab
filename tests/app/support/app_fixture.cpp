/*
 * Runs the application object inside a test with its message boxes, file dialogs, new-project
 * prompt and project file access replaced by objects the fixture holds. SetUp installs the
 * replacements before it creates the application, Start launches it, and TearDown removes them
 * only after the application is gone. Documents made by the template's factory share the fixture's
 * one SeamLog, where a test sets the answers and reads back the requests.
 */
#include "support/app_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>

#include "pages/input_daily_page.h"
#include "shell/app_settings.h"
#include "shell/main_frame.h"
#include "shell/project_template.h"
#include "shell/splash_wnd.h"

namespace quarnet::test {

std::string WatchedDoc::ReadProjectFile(const QString& path, bool askYearType, bool& whole) {
    log_.reads.emplace_back(path, askYearType);
    if (log_.realFiles) return CQuorrelDoc::ReadProjectFile(path, askYearType, whole);
    auto it = log_.readErrors.find(path);
    // Being listed is what makes a read fail: even an entry with an empty text leaves `whole`
    // false.
    whole = it == log_.readErrors.end();
    return whole ? std::string() : it->second;
}

std::string WatchedDoc::WriteProjectFile(const QString& path) {
    log_.writes.push_back(path);
    if (log_.realFiles) return CQuorrelDoc::WriteProjectFile(path);
    return log_.writeError;
}

QString ScriptedDialogs::GetOpenFileName(QWidget*, const QString& title, const QString& filter) {
    return Next(title, filter);
}

QString ScriptedDialogs::GetSaveFileName(QWidget*, const QString& title, const QString&,
                                         const QString& filter, const QString&) {
    return Next(title, filter);
}

QString ScriptedDialogs::GetExistingDirectory(QWidget*, const QString& title) {
    // The empty filter keeps `titles` and `filters` the same length, so one index fits both.
    return Next(title, QString());
}

QString ScriptedDialogs::Next(const QString& title, const QString& filter) {
    titles << title;
    filters << filter;
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

void AppTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    OpenSettings()->clear();
    helpPath_ = MakeFile(QStringLiteral("quarnet.html"),
                         "<html><body><a name=\"contents\"></a>Help</body></html>");
    uiGuard_ = std::make_unique<ruvola::ScopedUserInterface>(ui_);
    SetFileDialogs(&dialogs_);
    InputDailyPage::SetNewProjectHook([this](CQuorrelDoc&, QWidget*) { ++newProjectPrompts_; });
    app_ = std::make_unique<CQuorrelApp>();
    app_->Template().SetDocumentFactory([this] { return new WatchedDoc(log_); });
}

void AppTest::TearDown() {
    if (CSplashWnd* splash = CSplashWnd::Current()) splash->HideSplashScreen();
    app_.reset();
    // Deletions the application left pending run here, while the scripted dialogs and the hook are
    // still installed.
    ProcessEvents();
    SetFileDialogs(nullptr);
    InputDailyPage::SetNewProjectHook({});
    uiGuard_.reset();
}

bool AppTest::Start(const QStringList& arguments) {
    StartOptions options;
    options.helpPath = helpPath_;
    return app_->InitInstance(ParseCommandLine(arguments), options);
}

QString AppTest::MakeFile(const QString& name, const QByteArray& content) {
    const QString path = QDir(dir_.path()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

CMainFrame& AppTest::Frame() {
    return *app_->MainFrame();
}

void AppTest::ProcessEvents() {
    // processEvents alone leaves deferred deletions waiting when no event loop is running, so they
    // are sent explicitly. The rounds repeat because handling one event can post another.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

}  // namespace quarnet::test
