// The Return Flow Iterator command: the save question, the progress dialog
// with Cancel, the "_iter" files it leaves, and the messages it shows. The
// document's own project is never changed.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <sstream>

#include "project/project_file_writer.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "support/app_fixture.h"
#include "support/modal_answerer.h"

namespace quarnet::test {
namespace {

using Answer = ruvola::UserInterface::Answer;

std::string ProjectText(const ruvola::Project& p) {
    std::ostringstream out;
    ruvola::WriteProjectText(p, out);
    return out.str();
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class IteratorCommandTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        log_.realFiles = true;
    }

    // Opens a copy of the irrigation example in the test's folder.
    CQuorrelDoc* OpenExample() {
        for (const QString& ext : {QStringLiteral("dsi"), QStringLiteral("dsu")}) {
            EXPECT_TRUE(
                QFile::copy(QStringLiteral(RUVOLA_EXAMPLES_DIR "/irrigation_monthly.") + ext,
                            Path(QStringLiteral("irrigation_monthly.") + ext)));
        }
        return app_->OpenDocumentFile(Path(QStringLiteral("irrigation_monthly.dsi")));
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    // The files whose names hold "_iter" in the test's folder.
    QStringList IterFiles() const {
        return QDir(dir_.path()).entryList({QStringLiteral("*_iter*")}, QDir::Files);
    }
};

TEST_F(IteratorCommandTest, SavesThenLeavesTheIterFilesAndAnUnchangedDocument) {
    CQuorrelDoc* doc = OpenExample();
    ASSERT_NE(doc, nullptr);
    ruvola::Project& project = doc->GetProject();
    // An unsaved edit: the iterator reads the file, so the user is asked to save.
    project.sites[0].description = "edited";
    doc->SetModifiedFlag(true);
    const std::string before = ProjectText(project);

    QString title;
    Qt::WindowModality modality = Qt::NonModal;
    ModalAnswerer<QProgressDialog> watch([&](QProgressDialog& dlg) {
        title = dlg.windowTitle();
        modality = dlg.windowModality();
    });
    ASSERT_TRUE(Frame().RunCommand(cmd::kReturnFlowIterator));

    const QString dsi = Path(QStringLiteral("irrigation_monthly.dsi"));
    EXPECT_EQ(ui_.questions,
              std::vector<std::string>{"Save changes to " + dsi.toStdString() + "?"});
    EXPECT_GE(watch.Count(), 1);
    EXPECT_EQ(title, QStringLiteral("Return Flow Iterator"));
    EXPECT_EQ(modality, Qt::ApplicationModal);

    const QString iterDsi = Path(QStringLiteral("irrigation_monthly_iter.dsi"));
    const QString iterDso = Path(QStringLiteral("irrigation_monthly_iter.dso"));
    EXPECT_TRUE(QFileInfo::exists(iterDsi));
    EXPECT_TRUE(QFileInfo::exists(iterDso));
    EXPECT_TRUE(FileBytes(iterDsi).contains("edited"));  // the saved edit was iterated
    EXPECT_EQ(ui_.messages,
              std::vector<std::string>{"Return flow iteration complete. The results are in " +
                                       QDir::toNativeSeparators(iterDsi).toStdString() + " and " +
                                       QDir::toNativeSeparators(iterDso).toStdString() + "."});
    EXPECT_EQ(ui_.informations, ui_.messages);  // news of a success, not a warning

    EXPECT_EQ(ProjectText(project), before);
    EXPECT_EQ(project.name, Path(QStringLiteral("irrigation_monthly")).toStdString());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->PathName(), dsi);
}

TEST_F(IteratorCommandTest, CancelLeavesNoIterFiles) {
    CQuorrelDoc* doc = OpenExample();
    ASSERT_NE(doc, nullptr);
    const QByteArray file = FileBytes(doc->PathName());

    // Cancel in the save question: nothing runs.
    doc->SetModifiedFlag(true);
    ui_.yesNoAnswers = {Answer::Cancel};
    ModalAnswerer<QProgressDialog> cancel([](QProgressDialog& dlg) { dlg.cancel(); });
    ASSERT_TRUE(Frame().RunCommand(cmd::kReturnFlowIterator));
    EXPECT_EQ(cancel.Count(), 0);
    EXPECT_TRUE(doc->IsModified());

    // Cancel in the progress dialog.
    doc->SetModifiedFlag(false);
    ASSERT_TRUE(Frame().RunCommand(cmd::kReturnFlowIterator));
    EXPECT_EQ(cancel.Count(), 1);
    EXPECT_TRUE(IterFiles().isEmpty()) << IterFiles().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages.front();
    EXPECT_EQ(FileBytes(doc->PathName()), file);
}

TEST_F(IteratorCommandTest, ShowsTheIteratorsRefusal) {
    // An Original-mode project, saved so that there is a file to read.
    CQuorrelDoc* doc = app_->NewDocument(ruvola::DisplayMode::Original);
    ASSERT_NE(doc, nullptr);
    doc->GetProject().AddSite("Schedule", "");
    ASSERT_TRUE(doc->DoSave(Path(QStringLiteral("schedule.dsi"))));
    ASSERT_TRUE(Frame().RunCommand(cmd::kReturnFlowIterator));
    EXPECT_EQ(ui_.messages,
              std::vector<std::string>{"The return flow iterator works only on projects in the "
                                       "Modified mode."});
    EXPECT_TRUE(IterFiles().isEmpty());

    // A project never saved has no file to iterate.
    ui_.messages.clear();
    CQuorrelDoc* fresh = app_->NewDocument(ruvola::DisplayMode::Modified);
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(Frame().RunCommand(cmd::kReturnFlowIterator));
    EXPECT_EQ(ui_.messages, std::vector<std::string>{"The return flow iterator works on the "
                                                     "project file: save the project first."});
}

}  // namespace
}  // namespace quarnet::test
