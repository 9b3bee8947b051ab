// Start-up, opening files (command line, dialogs, drag and drop), the New
// commands and the recent-file list.
#include <gtest/gtest.h>
#include <QDropEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QProcess>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "document/quorrel_sheet.h"
#include "document/quorrel_view.h"
#include "shell/app_settings.h"
#include "shell/child_frame.h"
#include "shell/command_ids.h"
#include "shell/help_viewer.h"
#include "shell/main_frame.h"
#include "shell/project_template.h"
#include "shell/recent_file_list.h"
#include "shell/splash_wnd.h"
#include "support/app_fixture.h"

namespace quarnet::test {
namespace {

using ruvola::DisplayMode;

// Follows the application from its command line to its open projects: the arguments are parsed,
// the application starts with or without a file, and files then arrive through dialogs, drops,
// commands and the recent list. Tests on the shared fixture call Start once the conditions they
// need are in place, and then read the fixture's logs of files read, dialogs shown and messages
// given. The parser and the recent-file list are also tested alone, without a window.
TEST(ParseCommandLineTest, AFileOrNosplashTurnsTheSplashOff) {
    struct Case {
        QStringList arguments;
        QString file;
        bool splash;
    };
    // In the row with "-platform", the word "offscreen" is that option's value and must not be
    // taken for the file, so "wells.dsi" is. After "--" nothing is an option any more, which lets
    // a file name begin with a dash.
    const Case cases[] = {
        {{"quarnet"}, "", true},
        {{"quarnet", "/data/wells.dsi"}, "/data/wells.dsi", false},
        {{"quarnet", "--nosplash"}, "", false},
        // The window system's options are its own.
        {{"quarnet", "-platform", "offscreen", "-reverse", "wells.dsi"}, "wells.dsi", false},
        {{"quarnet", "--", "-odd name.dsi"}, "-odd name.dsi", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLineInfo info = ParseCommandLine(c.arguments);
        EXPECT_EQ(info.fileName, c.file);
        EXPECT_EQ(info.showSplash, c.splash);
        // None of these lines may ask for help or the version, or report an error, since each of
        // them lets the start go on.
        EXPECT_FALSE(info.help || info.version);
        EXPECT_EQ(info.error, QString());
    }
}

TEST(ParseCommandLineTest, HelpVersionAndWhatItCannotFollowStopTheStart) {
    EXPECT_TRUE(ParseCommandLine({"quarnet", "--help"}).help);
    EXPECT_TRUE(ParseCommandLine({"quarnet", "-h"}).help);
    EXPECT_TRUE(ParseCommandLine({"quarnet", "--version"}).version);
    EXPECT_TRUE(CommandLineUsage().startsWith(QStringLiteral("Usage: quarnet ")));
    struct Case {
        QStringList arguments;
        QString error;
    };
    // The option in the second row comes after a valid file name, so the parser must go on
    // checking once it has a file.
    const Case cases[] = {
        {{"quarnet", "--help-me"}, "unknown option --help-me"},
        {{"quarnet", "wells.dsi", "-helu"}, "unknown option -helu"},
        {{"quarnet", "-platform"}, "Missing value after '-platform'."},
        {{"quarnet", "a.dsi", "b.dsi"}, "More than one file: a.dsi, b.dsi."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLineInfo info = ParseCommandLine(c.arguments);
        EXPECT_EQ(info.error, c.error);
        // An error leaves no file name behind, even where a valid one came first, so a caller
        // cannot open half of a wrong command line.
        EXPECT_EQ(info.fileName, QString());
    }
}

TEST_F(AppTest, FileOnTheCommandLineIsOpenedWithoutSplash) {
    const QString path = MakeFile(QStringLiteral("wells.dsi"));
    ASSERT_TRUE(Start({QStringLiteral("quarnet"), path}));

    // The file is read once only; start-up must not open it a second time.
    ASSERT_EQ(log_.reads.size(), 1u);
    EXPECT_EQ(log_.reads[0], std::make_pair(path, false));
    const QList<CQuorrelDoc*> docs = app_->Template().Documents();
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs[0]->PathName(), path);
    EXPECT_FALSE(docs[0]->IsModified());
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_TRUE(Frame().ShowsProjectMenu());
    EXPECT_TRUE(Frame().ActiveFrame()->isMaximized());
    // Lets pending window events run before the title is read from the native window.
    ProcessEvents();
    ASSERT_NE(Frame().windowHandle(), nullptr);
    // The child window is maximized, so its title, the path, is joined to the main window's in
    // brackets.
    EXPECT_EQ(Frame().windowHandle()->title(),
              CMainFrame::kTitle + QStringLiteral(" - [") + path + "]");
    EXPECT_EQ(app_->RecentFiles().Files(), QStringList{path});
}

// Qt takes the C library's locale from the desktop when the QApplication
// starts; the start-up puts the number notation back to C.
TEST_F(AppTest, NumbersKeepTheirPointOnAGermanDesktop) {
    // Copied into a string at once, because a later setlocale call may overwrite the text that the
    // pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // Do what the QApplication does on a German desktop. A machine without
    // the German locale gets a small one with the decimal comma, made for
    // the test when it can be.
    QTemporaryDir locales;
    // Also sets the locale if it exists, so on a machine that has it the German notation is
    // already in force after this line.
    bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    if (!german) {
        const QString source = locales.filePath(QStringLiteral("comma.src"));
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Only the number category is described, which is why the made locale is later set for
        // LC_NUMERIC alone.
        file.write(
            "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\n"
            "END LC_NUMERIC\n");
        file.close();
        QProcess localedef;
        localedef.start(
            QStringLiteral("localedef"),
            {QStringLiteral("-c"), QStringLiteral("-i"), source, QStringLiteral("-f"),
             QStringLiteral("ANSI_X3.4-1968"), locales.filePath(QStringLiteral("comma"))});
        localedef.waitForFinished(60000);
        // Makes the C library look for locales in the temporary directory. Whether localedef did
        // its work is judged by the setlocale call that follows and not by its exit code.
        qputenv("LOCPATH", QFile::encodeName(locales.path()));
        german = std::setlocale(LC_NUMERIC, "comma") != nullptr;
    }
    char text[32];
    if (german) {
        // Proves the starting point: without a comma here, the point found after the start would
        // show nothing.
        std::snprintf(text, sizeof text, "%g", 1.5);
        EXPECT_STREQ(text, "1,5");  // the desktop's notation is in force
    } else {
        // No German locale to be had: at least see the setting change.
        std::setlocale(LC_NUMERIC, "C.UTF-8");
    }

    ASSERT_TRUE(Start());
    // All results are gathered first and the old locale is put back before any of them is
    // compared, so that the comparisons and later tests run under the usual settings.
    const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
    std::snprintf(text, sizeof text, "%g", 1.5);
    // With the decimal comma in force, reading would stop at the point and give 2.
    const double parsed = std::strtod("2.25", nullptr);
    std::setlocale(LC_ALL, saved.c_str());
    qunsetenv("LOCPATH");

    EXPECT_EQ(numeric, "C");
    EXPECT_STREQ(text, "1.5");
    EXPECT_EQ(parsed, 2.25);
}

TEST_F(AppTest, StartsWithoutAProject) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(app_->Template().Documents().isEmpty());
    EXPECT_FALSE(Frame().ShowsProjectMenu());
    EXPECT_EQ(Frame().windowTitle(), CMainFrame::kTitle);
}

TEST_F(AppTest, MissingHelpFileEndsStartUp) {
    const QString missing = dir_.filePath(QStringLiteral("gone.html"));
    StartOptions options;
    // Passed straight to InitInstance, so that the start looks for a file that was never made.
    options.helpPath = missing;
    EXPECT_FALSE(app_->InitInstance(CommandLineInfo{}, options));
    EXPECT_EQ(ui_.messages,
              std::vector<std::string>{"Help file not found:\r\n" + missing.toStdString()});
    // The failed start must leave no main window behind.
    EXPECT_EQ(app_->MainFrame(), nullptr);
}

TEST_F(AppTest, SameFileOpenedTwiceGivesTwoDocuments) {
    ASSERT_TRUE(Start());
    const QString path = MakeFile(QStringLiteral("wells.dsi"));
    CQuorrelDoc* first = app_->OpenDocumentFile(path);
    CQuorrelDoc* second = app_->OpenDocumentFile(path);
    ASSERT_TRUE(first && second);
    // Opening a file that is already open does not bring its window to the front but reads the
    // file again into a document of its own.
    EXPECT_NE(first, second);
    EXPECT_EQ(log_.reads.size(), 2u);
    EXPECT_EQ(Frame().MdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(first->Views().size(), 1);
    EXPECT_EQ(second->Views().size(), 1);
    // The list holds the path once, although it was opened twice.
    EXPECT_EQ(app_->RecentFiles().Files(), QStringList{path});
}

TEST_F(AppTest, DroppedTextFileBecomesAChangedProjectNamedDsi) {
    ASSERT_TRUE(Start());
    const QString txt = MakeFile(QStringLiteral("wells.txt"));

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(txt)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drag has to be accepted on entry, as in a real drag, where a refused one is never
    // followed by a drop.
    QCoreApplication::sendEvent(&Frame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Frame(), &drop);

    const QList<CQuorrelDoc*> docs = app_->Template().Documents();
    ASSERT_EQ(docs.size(), 1);
    // The text file itself is what is read; the .dsi name is only given to the project afterwards.
    EXPECT_EQ(log_.reads, (std::vector<std::pair<QString, bool>>{{txt, false}}));
    // The project takes the text file's name and folder with the project extension. It counts as
    // changed because its contents have not been saved under that name.
    EXPECT_EQ(docs[0]->PathName(), dir_.filePath(QStringLiteral("wells.dsi")));
    EXPECT_TRUE(docs[0]->IsModified());
    EXPECT_TRUE(app_->RecentFiles().Files().isEmpty());  // never the .txt name
}

TEST_F(AppTest, CtrlNDoesNothingWhileCtrlOOpens) {
    ASSERT_TRUE(Start());
    Frame().activateWindow();
    // Keys reach the window's shortcuts only while it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));

    QTest::keyClick(&Frame(), Qt::Key_N, Qt::ControlModifier);
    ProcessEvents();
    EXPECT_TRUE(app_->Template().Documents().isEmpty());
    // Neither a new project nor a file dialog may come from Ctrl+N.
    EXPECT_TRUE(dialogs_.titles.isEmpty());

    // The keys do reach the window: Ctrl+O asks for a file.
    const QString path = MakeFile(QStringLiteral("wells.dsi"));
    // The fixture's file dialogs do not wait for a user; they hand out the answers queued here.
    dialogs_.answers = {path};
    QTest::keyClick(&Frame(), Qt::Key_O, Qt::ControlModifier);
    ProcessEvents();
    // Just one title is in the log, so the earlier Ctrl+N asked for nothing.
    EXPECT_EQ(dialogs_.titles, QStringList{QStringLiteral("Open")});
    EXPECT_EQ(dialogs_.filters.first(),
              QStringLiteral("RUVOLA Input Files (*.dsi);;RUVOLA Import Files (*.txt);;"
                             "Ambrel Files (*.sdf);;All Files (*)"));
    EXPECT_EQ(app_->Template().Documents().size(), 1);
}

TEST_F(AppTest, NewCommandsMakeNumberedProjectsInTheirMode) {
    struct Case {
        int command;
        DisplayMode mode;
        const char* title;
        const char* inputTab;
    };
    // The number counts new projects of either mode together: the first is RUVOLA1 and the second
    // RUVOLA2, though their modes differ. The input page's tab is named by the mode.
    const Case cases[] = {
        {cmd::kNewModified, DisplayMode::Modified, "RUVOLA1", "Input"},
        {cmd::kNewOriginal, DisplayMode::Original, "RUVOLA2", "Pumping Record Input"},
    };
    ASSERT_TRUE(Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(Frame().RunCommand(c.command));
        // Lets the events left by the change of windows run before the project's views are
        // counted.
        ProcessEvents();
        CQuorrelDoc* doc = Frame().ActiveDocument();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->Title(), QString::fromUtf8(c.title));
        EXPECT_EQ(doc->Mode(), c.mode);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_TRUE(doc->PathName().isEmpty());
        ASSERT_EQ(doc->Views().size(), 1);  // the first window was replaced
        QuorrelSheet* sheet = doc->Views().first()->Sheet();
        EXPECT_EQ(sheet->tabText(0), QString::fromUtf8(c.inputTab));
        EXPECT_EQ(sheet->tabText(1), QStringLiteral("Output"));
    }
    // One window for each of the two projects.
    EXPECT_EQ(Frame().MdiArea()->subWindowList().size(), 2);
    EXPECT_TRUE(log_.reads.empty());
}

TEST_F(AppTest, ImportCommandsAskWithTheirOwnTitlesAndFilters) {
    ASSERT_TRUE(Start());
    // No answer is queued yet, so both dialogs end without a file. The commands still count as
    // run, and the later count of one document shows that they opened nothing.
    ASSERT_TRUE(Frame().RunCommand(cmd::kImport));
    ASSERT_TRUE(Frame().RunCommand(cmd::kImportAmbrel));
    EXPECT_EQ(dialogs_.titles, (QStringList{QStringLiteral("Choose a well data file."),
                                            QStringLiteral("Choose an Ambrel file.")}));
    EXPECT_EQ(dialogs_.filters,
              (QStringList{QStringLiteral("Tab-delimited files (*.txt);;All Files (*)"),
                           QStringLiteral("Ambrel files (*.sdf);;All Files (*)")}));

    // The chosen file opens as a new project.
    const QString sdf = MakeFile(QStringLiteral("valley.sdf"));
    dialogs_.answers = {sdf};
    ASSERT_TRUE(Frame().RunCommand(cmd::kImportAmbrel));
    ASSERT_EQ(app_->Template().Documents().size(), 1);
    // As with a dropped text file, the project is named after its source: valley.sdf becomes
    // valley.dsi in the same folder.
    EXPECT_EQ(app_->Template().Documents().first()->PathName(),
              dir_.filePath(QStringLiteral("valley.dsi")));
}

TEST(RecentFileListTest, KeepsTheTenNewestOnceEach) {
    RecentFileList list;
    // With room for ten, adding 11 and 12 pushes out 1 and 2, so the list runs from 12 down to 3.
    for (int i = 1; i <= 12; ++i)
        list.Add(QStringLiteral("/p/%1.dsi").arg(i));
    ASSERT_EQ(list.Files().size(), 10);
    EXPECT_EQ(list.Files().first(), QStringLiteral("/p/12.dsi"));
    EXPECT_EQ(list.Files().last(), QStringLiteral("/p/3.dsi"));

    list.Add(QStringLiteral("/p/7.dsi"));  // moves up, no duplicate
    EXPECT_EQ(list.Files().size(), 10);
    EXPECT_EQ(list.Files().first(), QStringLiteral("/p/7.dsi"));
    EXPECT_EQ(list.Files().count(QStringLiteral("/p/7.dsi")), 1);
}

TEST(RecentFileListTest, SavedListReplacesAnOlderLongerOne) {
    QTemporaryDir dir;
    // An INI file in the temporary directory keeps this test away from the application's settings.
    QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    RecentFileList longer;
    for (int i = 1; i <= 5; ++i)
        longer.Add(QStringLiteral("/p/%1.dsi").arg(i));
    longer.Save(settings);

    RecentFileList shorter;
    shorter.Add(QStringLiteral("/p/only.dsi"));
    // Only one entry is written, so entries 2 to 5 of the longer list have to be cleared;
    // otherwise Load would bring them back.
    shorter.Save(settings);

    RecentFileList loaded;
    loaded.Load(settings);
    EXPECT_EQ(loaded.Files(), QStringList{QStringLiteral("/p/only.dsi")});
    // The stored entries are numbered from 1, the newest first.
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File1")).toString(),
              QStringLiteral("/p/only.dsi"));
}

TEST_F(AppTest, RecentFilesPersistAndFillTheFileMenu) {
    ASSERT_TRUE(Start());
    QStringList opened;
    // Eleven files are opened, one more than the list holds, so p1.dsi drops out.
    for (int i = 1; i <= 11; ++i) {
        opened << MakeFile(QStringLiteral("p%1.dsi").arg(i));
        ASSERT_NE(app_->OpenDocumentFile(opened.last()), nullptr);
    }
    ASSERT_EQ(app_->RecentFiles().Files().size(), 10);
    EXPECT_EQ(app_->RecentFiles().Files().first(), opened.last());

    // The application is still running, so the list must have been saved as the files were opened
    // and not only on exit.
    RecentFileList stored;
    stored.Load(*OpenSettings());
    EXPECT_EQ(stored.Files(), app_->RecentFiles().Files());

    // Entry 1 of the menu reopens the newest file.
    log_.reads.clear();
    // The menu entries have consecutive command numbers starting at this one.
    ASSERT_TRUE(Frame().RunCommand(cmd::kFileMruFirst));
    ASSERT_EQ(log_.reads.size(), 1u);
    EXPECT_EQ(log_.reads[0].first, opened.last());
    // The numbers of the ten entries end at kFileMruFirst + 9, and a number with no entry behind
    // it is refused rather than run.
    EXPECT_FALSE(Frame().RunCommand(cmd::kFileMruFirst + 10));  // no eleventh entry
}

TEST_F(AppTest, RecentFilesAreLoadedAtStart) {
    {
        RecentFileList list;
        list.Add(QStringLiteral("/p/old.dsi"));
        // Has to be stored before Start, which is when the application loads the list.
        list.Save(*OpenSettings());
    }
    ASSERT_TRUE(Start());
    EXPECT_EQ(app_->RecentFiles().Files(), QStringList{QStringLiteral("/p/old.dsi")});
}

// Test processes run side by side and each clears the settings in its SetUp:
// sharing one settings file, they would wipe each other's recent files.
TEST_F(AppTest, SettingsAreThisTestProcesssOwn) {
    const QString privateConfig = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(privateConfig.isEmpty());
    // The slash makes this a match on the whole directory name: without it "/tmp/cfg2/x" would
    // pass for "/tmp/cfg".
    EXPECT_TRUE(OpenSettings()->fileName().startsWith(privateConfig + QLatin1Char('/')))
        << OpenSettings()->fileName().toStdString();
}

TEST_F(AppTest, SplashClosesOnTheFirstKeyOrClickAndSwallowsIt) {
    // The program name alone turns the splash on, as the parser's first case shows.
    ASSERT_TRUE(Start({QStringLiteral("quarnet")}));
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));

    // F1 would open the help; while the splash shows it only closes it.
    QTest::keyClick(&Frame(), Qt::Key_F1);
    ProcessEvents();
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    // The key was swallowed, so no help window may have been made by it.
    EXPECT_EQ(Frame().Help(), nullptr);

    // Afterwards keys work as usual.
    QTest::keyClick(&Frame(), Qt::Key_F1);
    ASSERT_NE(Frame().Help(), nullptr);
    // Closed so that the help window does not stand in front of the main window for the mouse
    // check.
    Frame().Help()->close();

    // A mouse press anywhere closes it too.
    CSplashWnd::ShowSplashScreen(&Frame());
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    // The click goes to the window area behind the splash, where a scrolling widget takes its
    // mouse events, and not to the splash itself.
    QTest::mouseClick(Frame().MdiArea()->viewport(), Qt::RightButton);
    ProcessEvents();
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

}  // namespace
}  // namespace quarnet::test
