// The streambed and aquitard conditions through the app, end to end, on
// both input pages: a site of each opened, a parameter of each edited and
// undone, Execute with the real runner, and the depletion each condition
// gives read back: the stream in full contact loses most, the one behind a
// silted bed less, the one in a clay layer over the aquifer least.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "document/model_run_dlg.h"
#include "pages/input_page.h"
#include "pages/input_page_fixture.h"
#include "pages/schedule_project_fixture.h"
#include "pages/schedule_wells_table.h"
#include "pages/wells_table.h"
#include "shell/command_ids.h"
#include "support/example_projects.h"

namespace quarnet::test {
namespace {

using ruvola::BoundaryCondition;
using ruvola::Site;
using ruvola::SiteParameter;

class StreambedPagesTest : public InputPageTest {
  protected:
    // Execute, answering "Save changes?" with Yes; returns the run's log.
    QString Execute() {
        QString shownLog;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<ModelRunDlg*>(w);
                if (!dialog || !dialog->isVisible() ||
                    dialog->State() == ModelRunDlg::RunState::Running) {
                    continue;
                }
                shownLog = dialog->OutputBox()->toPlainText();
                dialog->OkButton()->click();
            }
        });
        closer.start(20);
        EXPECT_TRUE(Frame().RunCommand(cmd::kExecute));
        return shownLog;
    }

    // The cumulative depletion at the end of the run, and the rate in the
    // first step with depletion, fall from each site to the next as the
    // stream's connection grows weaker.
    void ExpectDepletionFallsAlongTheSites() {
        const std::vector<Site>& sites = P().sites;
        ASSERT_EQ(sites.size(), 3u);
        for (const Site& s : sites)
            ASSERT_EQ(s.depletion.size(), sites[0].depletion.size()) << s.name;
        size_t early = 0;
        while (early < sites[0].depletion.size() && sites[0].depletion[early].rate == 0)
            ++early;
        ASSERT_LT(early, sites[0].depletion.size());
        for (size_t i = 1; i < sites.size(); ++i) {
            SCOPED_TRACE(sites[i].name);
            EXPECT_LT(std::abs(sites[i].depletion[early].rate),
                      std::abs(sites[i - 1].depletion[early].rate));
            EXPECT_LT(sites[i].depletion.back().volume, sites[i - 1].depletion.back().volume);
            EXPECT_GT(sites[i].depletion.back().volume, 0);
        }
    }

    static QByteArray Contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(StreambedPagesTest, TheModifiedExampleIsEditedUndoneAndRun) {
    const QString path = CopyExample(QStringLiteral("streambed_wells"), dir_.path());
    doc_ = app_->OpenDocumentFile(path);
    ASSERT_NE(doc_, nullptr);
    ProcessEvents();
    InputDailyPage* page = Page();
    ASSERT_NE(page, nullptr);
    GridWidget& wells = *page->WellsTable();
    using W = WellsColumns;
    const int sigma =
        ParameterColumnOf(kWellsParameterColumns, W::kFirstParameter, SiteParameter::Sigma);
    EXPECT_EQ(wells.CellText(2, W::kBoundary), "Streambed Resistance");
    EXPECT_EQ(wells.CellText(2, W::kLambda), "2");
    EXPECT_EQ(wells.CellColour(2, W::kLambda), kCellWhite);
    EXPECT_EQ(wells.CellText(3, W::kBoundary), "Leaky Aquitard");
    EXPECT_EQ(wells.CellText(3, sigma), "0.1");
    EXPECT_EQ(wells.CellColour(3, sigma), kCellWhite);
    EXPECT_EQ(wells.CellColour(3, W::kLambda), kCellGrey);

    Type(wells, 2, W::kLambda, "0.5");
    Type(wells, 3, sigma, "0.05");
    EXPECT_EQ(P().sites[1].streambedConductance, 0.5);
    EXPECT_EQ(P().sites[2].aquitardSpecificYield, 0.05);
    doc_->UndoStack().undo();
    doc_->UndoStack().undo();
    EXPECT_EQ(P().sites[1].streambedConductance, 2);
    EXPECT_EQ(P().sites[2].aquitardSpecificYield, 0.1);
    EXPECT_EQ(wells.CellText(2, W::kLambda), "2");
    EXPECT_EQ(wells.CellText(3, sigma), "0.1");
    EXPECT_FALSE(doc_->IsModified());

    // A change kept, saved by the run as a 3.0 project: the silted bed a
    // little more open (the clay layer's bed, K' w / B'' = 2, stays tighter).
    Type(wells, 3, W::kBoundary, "Leaky Aquitard");  // as it was: no step
    Type(wells, 2, W::kLambda, "3");
    const QString log = Execute();
    EXPECT_TRUE(log.contains(QStringLiteral("Model run complete: 3 of 3 sites")))
        << log.toStdString();
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages.front();
    const QByteArray saved = Contents(path);
    EXPECT_TRUE(saved.startsWith("version=3.0\n"));
    EXPECT_TRUE(saved.contains("streambed conductance (lambda)=3\n"));
    ExpectDepletionFallsAlongTheSites();
}

TEST_F(StreambedPagesTest, AnOriginalProjectOfEachConditionIsEditedUndoneAndRun) {
    ruvola::Project project = ScheduleProject(3);
    project.sites[1].boundaryCondition = BoundaryCondition::StreambedResistance;
    project.sites[1].streambedConductance = 2;
    Site& clay = project.sites[2];
    clay.boundaryCondition = BoundaryCondition::LeakyAquitard;
    clay.aquitardConductivity = 0.2;
    clay.aquitardThickness = 20;
    clay.streambedToAquitardBottom = 3;
    clay.aquitardSpecificYield = 0.1;
    clay.streamWidth = 30;
    for (Site& s : project.sites)
        s.distanceToStream = 1000;
    const QString path = QDir(dir_.path()).filePath(QStringLiteral("o.dsi"));
    ASSERT_EQ(ruvola::WriteProject(project, QFile::encodeName(path).toStdString()), "");
    doc_ = app_->OpenDocumentFile(path);
    ASSERT_NE(doc_, nullptr);
    ProcessEvents();
    auto* page = qobject_cast<InputPage*>(Frame().ActiveView()->Sheet()->InputPage());
    ASSERT_NE(page, nullptr);
    GridWidget& wells = *page->WellsTable();
    namespace sw = schedule_wells;
    const int width =
        ParameterColumnOf(sw::kParameterColumns, sw::kFirstParameter, SiteParameter::StreamWidth);
    EXPECT_EQ(wells.CellText(2, sw::kBoundary), "Streambed Resistance");
    EXPECT_EQ(wells.CellColour(2, sw::kLambda), sw::kUsedCell);
    EXPECT_EQ(wells.CellColour(3, width), sw::kUsedCell);
    EXPECT_EQ(wells.CellColour(2, sw::kSegmentStart), sw::kUnusedCell);

    // A change of condition, undone, brings back the row as it was.
    Type(wells, 2, sw::kBoundary, "Leaky Aquitard");
    EXPECT_EQ(wells.CellColour(2, sw::kLambda), sw::kUnusedCell);
    EXPECT_EQ(wells.CellColour(2, width), sw::kUsedCell);
    doc_->UndoStack().undo();
    EXPECT_EQ(P().sites[1].boundaryCondition, BoundaryCondition::StreambedResistance);
    EXPECT_EQ(wells.CellText(2, sw::kBoundary), "Streambed Resistance");
    EXPECT_EQ(wells.CellColour(2, sw::kLambda), sw::kUsedCell);

    Type(wells, 3, width, "20");  // a narrower stream: a bed of K' w / B'' = 1.33
    EXPECT_EQ(P().sites[2].streamWidth, 20);
    const QString log = Execute();
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages.front();
    EXPECT_TRUE(Contents(path).startsWith("version=3.0\n")) << log.toStdString();
    ExpectDepletionFallsAlongTheSites();
}

}  // namespace
}  // namespace quarnet::test
