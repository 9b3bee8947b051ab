// The document over real files: opening and saving project files, the
// display-settings file beside them, whether the output is stale, and the
// backup kept when a project file could be read only in part.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "document/quorrel_sheet.h"
#include "document/quorrel_view.h"
#include "grid/grid_widget.h"
#include "pages/input_daily_page.h"
#include "pages/sheet_pages.h"
#include "project/project_file_reader.h"
#include "project/project_file_writer.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/project_template.h"
#include "support/app_fixture.h"
#include "support/file_size_limit.h"
#include "support/test_checks.h"

namespace quarnet::test {
namespace {

using ruvola::DisplayMode;
using ruvola::Project;

// A monthly Modified project over 2000-2001, one site per name, each with
// a little pumping and a unit response function.
Project SampleProject(const std::vector<std::string>& names) {
    Project p;
    p.displayMode = DisplayMode::Modified;
    p.startYear = p.historicalStartYear = p.runStartYear = 2000;
    p.endYear = p.historicalEndYear = p.runEndYear = p.runIgnoreYear = 2001;
    p.SetTimeUnits(ruvola::TimeUnits::Months);
    for (const std::string& name : names) {
        p.AddSite(name, "near the river");
        ruvola::Site& site = p.sites.back();
        for (int i = 0; i < 24; ++i)
            site.pumpingRecords.SetValueAt(ruvola::PumpingRecTD::kQ, i, 1.5 * i);
        site.monthlyUrf = {0.5, 0.25};
    }
    return p;
}

using ruvola::test::FileSizeLimit;

void SetModificationTime(const QString& path, const QDateTime& time) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

class RealFilesTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        log_.realFiles = true;
    }

    // Saves a sample project as `name` in the test's folder.
    QString WriteSample(const QString& name, const std::vector<std::string>& sites) {
        const QString path = dir_.filePath(name);
        Project p = SampleProject(sites);
        EXPECT_EQ(ruvola::WriteProject(p, path.toStdString()), "");
        return path;
    }
};

TEST_F(RealFilesTest, CommandLineOpensTheProjectAndItsDisplaySettings) {
    const QString path = WriteSample(QStringLiteral("wells.dsi"), {"North", "South"});
    MakeFile(QStringLiteral("wells.dsa"), "1 90\nOutput Options:\n1 Excel\n");
    ASSERT_TRUE(Start({QStringLiteral("quarnet"), path}));

    const QList<CQuorrelDoc*> docs = app_->Template().Documents();
    ASSERT_EQ(docs.size(), 1);
    const CQuorrelDoc& doc = *docs[0];
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(doc.PathName(), path);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.Mode(), DisplayMode::Modified);
    ASSERT_EQ(doc.GetProject().sites.size(), 2u);
    EXPECT_EQ(doc.GetProject().sites[1].name, "South");
    EXPECT_EQ(doc.GetProject().sites[1].monthlyUrf, (std::vector<double>{0.5, 0.25}));
    EXPECT_EQ(doc.Settings().wellColumnWidths, std::vector<int>{90});
    EXPECT_TRUE(doc.Settings().openInExcel);
    // The window shows what was opened, its first column as wide as kept.
    auto* input = qobject_cast<InputDailyPage*>(doc.Views().first()->Sheet()->InputPage());
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(input->WellsTable()->RowCount(), 3);
    EXPECT_EQ(input->WellsTable()->CellText(2, 0), "South");
    EXPECT_EQ(input->WellsTable()->ColumnWidth(0), 90);
}

// A pipe planted beside a project (as its display settings, its model
// output, or the project file a text file may update) is no file to read:
// the document passes it over at once instead of waiting for a writer, and
// whatever one would feed it is never taken.
TEST_F(RealFilesTest, APipeBesideTheProjectIsPassedOver) {
    ASSERT_TRUE(Start());
    const QString path = WriteSample(QStringLiteral("wells.dsi"), {"North"});
    MakeFile(QStringLiteral("valley.txt"), "not a text exchange file\n");
    struct Case {
        const char* pipe;
        const char* opened;
        const char* fed;  // what a writer would put in the pipe
    };
    const Case cases[] = {
        {"wells.dsa", "wells.dsi", "1 90\nOutput Options:\n1 Excel\n"},
        {"wells.dso", "wells.dsi", ""},
        {"valley.dsi", "valley.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pipe);
        const std::string pipe = dir_.filePath(QString::fromLatin1(c.pipe)).toStdString();
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        // Feeds whatever opens the pipe to read it, which would otherwise wait
        // there for ever.
        std::atomic<bool> done{false};
        std::thread feeder([&] {
            while (!done) {
                const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    const std::string fed = c.fed;
                    if (!fed.empty()) {
                        EXPECT_GT(::write(fd, fed.data(), fed.size()), 0);
                    }
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        ui_.questions.clear();
        ui_.messages.clear();
        CQuorrelDoc* doc = app_->OpenDocumentFile(dir_.filePath(QString::fromLatin1(c.opened)));
        done = true;
        feeder.join();
        ::unlink(pipe.c_str());
        EXPECT_EQ(ui_.questions, std::vector<std::string>{});
        if (std::string(c.opened) != "wells.dsi") continue;
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->GetProject().sites.size(), 1u);
        EXPECT_NE(doc->Settings().wellColumnWidths, std::vector<int>{90});
        EXPECT_FALSE(doc->Settings().openInExcel);
        // A pipe holds no results of this project.
        EXPECT_TRUE(doc->IsOutputStale());
    }
}

TEST_F(RealFilesTest, SaveWritesTheProjectAndTheDisplaySettings) {
    ASSERT_TRUE(Start());
    const QString path = WriteSample(QStringLiteral("wells.dsi"), {"North"});
    CQuorrelDoc* doc = app_->OpenDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    doc->GetProject().sites[0].name = "Renamed";
    doc->Settings().selectedYears = {1};
    doc->SetModifiedFlag();

    ASSERT_TRUE(Frame().RunCommand(cmd::kFileSave));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(ui_.messages.empty());
    Project again;
    ASSERT_EQ(ruvola::ReadProject(again, path.toStdString(), true, false, false), "");
    EXPECT_EQ(again.sites[0].name, "Renamed");
    EXPECT_EQ(Contents(dir_.filePath(QStringLiteral("wells.dsa"))).split('\n').value(9), "0 1 1");
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bak")));

    // A project never saved has no file for its display settings.
    CQuorrelDoc* fresh = app_->NewDocument(DisplayMode::Modified);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->WriteDisplaySettings());
}

TEST_F(RealFilesTest, SameFileOpenedTwiceGivesTwoIndependentProjects) {
    ASSERT_TRUE(Start());
    const QString path = WriteSample(QStringLiteral("wells.dsi"), {"North"});
    CQuorrelDoc* first = app_->OpenDocumentFile(path);
    CQuorrelDoc* second = app_->OpenDocumentFile(path);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    first->GetProject().sites.clear();
    EXPECT_EQ(second->GetProject().sites.size(), 1u);
    EXPECT_EQ(app_->Template().Documents().size(), 2);
}

// The results are in step with the project as it stood when they were made:
// as opened, when its output file was written after the project file and is
// whole. An edit puts them out of step and undoing it puts them back,
// whatever was saved in between; a change outside the undo stack puts them
// out of step until the next run.
TEST_F(RealFilesTest, ResultsBelongToTheStateTheyWereMadeFrom) {
    ASSERT_TRUE(Start());
    const QString path = dir_.filePath(QStringLiteral("wells.dsi"));
    const QString output = dir_.filePath(QStringLiteral("wells.dso"));
    struct Case {
        const char* name;
        const char* output;    // null: no output file
        int outputAfterInput;  // seconds
        bool shown;            // the site has results in the file
        bool stale;
    };
    // Without a site shown in output, an empty output file is whole.
    const Case cases[] = {
        {"never run", nullptr, 0, false, true},
        {"written after", "", 10, false, false},
        {"same time", "", 0, false, false},
        {"written before", "", -10, false, true},
        {"cut short", "Pumping Schedule\nPumping Period \t Q (GPM)", 10, true, true},
    };
    CQuorrelDoc* doc = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p = SampleProject({"North"});
        p.sites[0].showInOutput = {c.shown};
        ASSERT_EQ(ruvola::WriteProject(p, path.toStdString()), "");
        QFile::remove(output);
        if (c.output) {
            MakeFile(QStringLiteral("wells.dso"), c.output);
            SetModificationTime(output, QFileInfo(path).lastModified().addSecs(c.outputAfterInput));
        }
        ui_.messages.clear();
        CQuorrelDoc* opened = app_->OpenDocumentFile(path);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->IsOutputStale(), c.stale);
        if (!c.stale) doc = opened;
    }
    EXPECT_EQ(ui_.messages, std::vector<std::string>{"The model output file " +
                                                     QFile::encodeName(output).toStdString() +
                                                     " is incomplete; run the model again."});

    ASSERT_NE(doc, nullptr);
    doc->SortSites();
    EXPECT_TRUE(doc->IsOutputStale());
    doc->UndoStack().undo();
    EXPECT_FALSE(doc->IsOutputStale());
    // Saved in between: the file is no longer the state that was run, but
    // the project on screen is again once the edit is undone.
    doc->SortSites();
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_TRUE(doc->IsOutputStale());
    doc->UndoStack().undo();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(doc->IsOutputStale());

    doc->SetModifiedFlag(true);  // a change outside the undo stack
    EXPECT_TRUE(doc->IsOutputStale());
    doc->UndoStack().redo();
    doc->UndoStack().undo();
    EXPECT_TRUE(doc->IsOutputStale());
}

// The display settings go beside the project file the document was read
// from or saved to, and nowhere else: not beside a text file opened as a new
// project, not over the settings of a project file of the same name that the
// user did not open, and not beside a project's old name once it was saved
// under another one.
TEST_F(RealFilesTest, DisplaySettingsGoOnlyBesideTheProjectsOwnFile) {
    ASSERT_TRUE(Start());
    const QString text = dir_.filePath(QStringLiteral("valley.txt"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(RUVOLA_EXAMPLES_DIR "/valley_exchange.txt"), text));
    const QString textSettings = dir_.filePath(QStringLiteral("valley.dsa"));

    // A text file opened as a new project: nothing beside it until it is saved.
    CQuorrelDoc* doc = app_->OpenDocumentFile(text);
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->GetProject().sites.empty());
    ProcessEvents();
    doc->Settings().selectedYears = {1};
    EXPECT_FALSE(doc->WriteDisplaySettings());
    EXPECT_FALSE(QFileInfo::exists(textSettings));
    const QString basin = dir_.filePath(QStringLiteral("basin.dsi"));
    dialogs_.answers = {basin};
    ASSERT_TRUE(Frame().RunCommand(cmd::kFileSaveAs));
    EXPECT_EQ(doc->PathName(), basin);
    EXPECT_EQ(Contents(dir_.filePath(QStringLiteral("basin.dsa"))).split('\n').value(9), "0 1 1");
    EXPECT_FALSE(QFileInfo::exists(textSettings));

    // Saved under another name, the project's settings follow it there; the
    // old name's file stays as it was.
    const QByteArray oldSettings = Contents(dir_.filePath(QStringLiteral("basin.dsa")));
    const QString renamed = dir_.filePath(QStringLiteral("renamed.dsi"));
    dialogs_.answers = {renamed};
    ASSERT_TRUE(Frame().RunCommand(cmd::kFileSaveAs));
    doc->Settings().selectedYears = {0, 2};
    EXPECT_TRUE(doc->WriteDisplaySettings());
    EXPECT_EQ(Contents(dir_.filePath(QStringLiteral("renamed.dsa"))).split('\n').value(9),
              "0 2 0 2");
    EXPECT_EQ(Contents(dir_.filePath(QStringLiteral("basin.dsa"))), oldSettings);
    doc->OnCloseDocument();

    // The text file again, beside a project file of the same name that the
    // user chooses not to update: that project's settings are not touched.
    const QString valley = WriteSample(QStringLiteral("valley.dsi"), {"North"});
    MakeFile(QStringLiteral("valley.dsa"), "1 90\nOutput Options:\n1 Excel\n");
    const QByteArray valleySettings = Contents(textSettings);
    ui_.yesNoAnswers = {ruvola::UserInterface::Answer::No};
    doc = app_->OpenDocumentFile(text);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->PathName(), valley);
    ProcessEvents();
    EXPECT_FALSE(doc->WriteDisplaySettings());
    EXPECT_EQ(Contents(textSettings), valleySettings);
}

// A project file damaged part-way opens with what could be read; its first
// save over that file keeps the file as it was.
TEST_F(RealFilesTest, FirstSaveOverAFileReadInPartKeepsABackup) {
    ASSERT_TRUE(Start());
    const QString path = dir_.filePath(QStringLiteral("wells.dsi"));
    const QString urf = dir_.filePath(QStringLiteral("wells.dsu"));
    Project sample = SampleProject({"North", "South"});
    sample.customOutputs.Resize(2);
    ASSERT_EQ(ruvola::WriteProject(sample, path.toStdString()), "");
    const QByteArray full = Contents(path);
    const QByteArray urfText = Contents(urf);

    struct Case {
        const char* what;
        QByteArray text;
        size_t sitesRead;
    };
    const Case cases[] = {
        // The reader reports the damage and keeps the first site.
        {"second site cut", full.left(full.indexOf("header1=South") + 20), 1},
        // The reader only shows a message and reports success.
        {"output columns cut", full.left(full.indexOf("descrip=", full.indexOf("label="))), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFile(QStringLiteral("wells.dsi"), c.text);
        MakeFile(QStringLiteral("wells.dsu"), urfText);
        QFile::remove(path + QStringLiteral(".bak"));
        QFile::remove(urf + QStringLiteral(".bak"));
        QFile::remove(path + QStringLiteral(".bak2"));
        ui_.messages.clear();

        CQuorrelDoc* doc = app_->OpenDocumentFile(path);
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(doc->GetProject().sites.size(), c.sitesRead);

        ui_.messages.clear();
        ASSERT_TRUE(Frame().RunCommand(cmd::kFileSave));
        EXPECT_EQ(ui_.messages,
                  std::vector<std::string>{
                      "Only part of " + path.toStdString() +
                      " could be read when the project was opened, so the file as it was has "
                      "been kept as " +
                      path.toStdString() + ".bak and " + urf.toStdString() + ".bak."});
        EXPECT_EQ(Contents(path + QStringLiteral(".bak")), c.text);
        EXPECT_EQ(Contents(urf + QStringLiteral(".bak")), urfText);
        EXPECT_NE(Contents(path), c.text);

        // Later saves replace the file as usual and leave the backup alone.
        ui_.messages.clear();
        doc->SetModifiedFlag();
        ASSERT_TRUE(Frame().RunCommand(cmd::kFileSave));
        EXPECT_TRUE(ui_.messages.empty());
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bak2")));
        EXPECT_EQ(Contents(path + QStringLiteral(".bak")), c.text);
        doc->OnCloseDocument();
    }

    // An older backup is never replaced: the next free name is used.
    MakeFile(QStringLiteral("wells.dsi"), cases[0].text);
    CQuorrelDoc* doc = app_->OpenDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(Frame().RunCommand(cmd::kFileSave));
    EXPECT_EQ(Contents(path + QStringLiteral(".bak")), cases[1].text);
    EXPECT_EQ(Contents(path + QStringLiteral(".bak2")), cases[0].text);
}

TEST_F(RealFilesTest, ABackupThatCannotBeMadeStopsTheSave) {
    ASSERT_TRUE(Start());
    const QString path = WriteSample(QStringLiteral("wells.dsi"), {"North", "South"});
    const QByteArray cut = Contents(path).left(Contents(path).indexOf("header1=South") + 20);
    MakeFile(QStringLiteral("wells.dsi"), cut);
    CQuorrelDoc* doc = app_->OpenDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    ui_.messages.clear();
    doc->SetModifiedFlag();
    {
        // No file may grow beyond a few bytes: the copy fails.
        FileSizeLimit limit(16);
        EXPECT_TRUE(Frame().RunCommand(cmd::kFileSave));
    }
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].rfind("Unable to keep a backup of " + path.toStdString() + " as " +
                                        path.toStdString() + ".bak (",
                                    0),
              0u);
    EXPECT_EQ(Contents(path), cut);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bak")));

    // With room again, the next save keeps the backup.
    ui_.messages.clear();
    ASSERT_TRUE(Frame().RunCommand(cmd::kFileSave));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(Contents(path + QStringLiteral(".bak")), cut);
}

}  // namespace
}  // namespace quarnet::test
