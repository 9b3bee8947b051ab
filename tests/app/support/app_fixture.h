#pragma once

#include <gtest/gtest.h>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/recording_ui.h"
#include "dialogs/file_dialogs.h"
#include "document/quorrel_doc.h"
#include "shell/quorrel_app.h"
#include "support/qt_printers.h"

namespace quarnet::test {

// What the documents of a test asked of the project file reader and writer,
// and what the test wants them to answer. With `realFiles` the documents read
// and write real project files (and the answers below are not used).
struct SeamLog {
    std::vector<std::pair<QString, bool>> reads;  // path, askYearType
    std::vector<QString> writes;
    std::map<QString, std::string> readErrors;  // by path; no entry: success
    std::string writeError;                     // empty: success
    bool realFiles = false;
};

// A document whose project file seam reports to a SeamLog.
class WatchedDoc : public CQuorrelDoc {
  public:
    explicit WatchedDoc(SeamLog& log) : log_(log) {}

  protected:
    std::string ReadProjectFile(const QString& path, bool askYearType, bool& whole) override;
    std::string WriteProjectFile(const QString& path) override;

  private:
    SeamLog& log_;
};

// Answers file dialogs from a queue (the empty text, i.e. Cancel, when it
// runs dry) and records their titles.
class ScriptedDialogs : public FileDialogs {
  public:
    QStringList answers;
    QStringList titles;
    QStringList filters;

    QString GetOpenFileName(QWidget* parent, const QString& title, const QString& filter) override;
    QString GetSaveFileName(QWidget* parent, const QString& title, const QString& suggestedPath,
                            const QString& filter, const QString& defaultSuffix) override;
    QString GetExistingDirectory(QWidget* parent, const QString& title) override;

  private:
    QString Next(const QString& title, const QString& filter);
};

// A fresh application per test, with private settings, a help file in a
// temporary folder, recorded messages, scripted file dialogs and watched
// documents.
class AppTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the application with `arguments` (the program name first).
    bool Start(const QStringList& arguments = {QStringLiteral("quarnet"),
                                               QStringLiteral("--nosplash")});

    // Creates a file in the test's folder and returns its full path.
    QString MakeFile(const QString& name, const QByteArray& content = "data\n");

    CMainFrame& Frame();
    // Runs pending events, deferred deletions included.
    static void ProcessEvents();

    QTemporaryDir dir_;
    QString helpPath_;
    SeamLog log_;
    ruvola::test::RecordingUi ui_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<ruvola::ScopedUserInterface> uiGuard_;
    std::unique_ptr<CQuorrelApp> app_;
    // A new Modified project asks for its properties when its input page is
    // first shown; here that only counts, as no one answers the dialog.
    int newProjectPrompts_ = 0;
};

}  // namespace quarnet::test
