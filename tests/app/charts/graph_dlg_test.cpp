// The chart window: what it draws from its data, zoom by dragging, the hover
// read-out, the chart settings file, saving as pictures and printing, and
// drawing long series without OpenGL (the headless platform has none).
#include <gtest/gtest.h>
#include <QCategoryAxis>
#include <QChart>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPrinter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <cmath>

#include "charts/chart_settings.h"
#include "charts/chart_view.h"
#include "charts/graph_dlg.h"
#include "charts/opengl_support.h"
#include "common/recording_ui.h"
#include "dialogs/file_dialogs.h"
#include "shell/app_printer.h"

namespace quarnet {
namespace {

// A chart window that is closed (and so deleted) at the end of the test.
struct OpenChart {
    // The QPointer turns null when the window is deleted, so a window that went away during the
    // test is not closed a second time.
    QPointer<GraphDlg> window = new GraphDlg;
    ~OpenChart() {
        if (window) window->close();
        // Closing only posts the deletion. No event loop runs at this point, so the deferred
        // deletes are delivered by hand and the window is gone before the next chart or test
        // starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    GraphDlg* operator->() const { return window; }
};

// Two series of `points` daily values, labelled "Day 1", "Day 2", ...
void Fill(GraphDlg& graph, int points, const QString& name = QString()) {
    graph.Init(2, points, points);
    // The values are picked so that extremes can be worked out: series 0 swings between -5 and 5
    // and first peaks near point 31, series 1 falls by 0.01 a point and is lowest at the last one.
    // Labels count from 1, so point i is "Day i+1".
    for (int i = 0; i < points; ++i) {
        graph.SetData(0, i, std::sin(i / 20.0) * 5.0);
        graph.SetData(1, i, -0.01 * i);
        graph.SetLabel(i, QStringLiteral("Day %1").arg(i + 1));
    }
    graph.SetLegendText(0, QStringLiteral("North Well"));
    graph.SetLegendText(1, QStringLiteral("Pond"));
    // The last argument is the kind of chart that goes into the name of the settings file. Left
    // empty, the chart has no settings file.
    graph.SetTitles(QStringLiteral("Stream Depletion/Accretion Data"), QStringLiteral("Year"),
                    QStringLiteral("Ac-Ft"), QString(), name);
    graph.SetGraphType(3, 0);
}

// Gives each test a temporary folder for its files and a user interface that records messages
// instead of showing them, so a test can check that nothing was reported. The guard is declared
// after the interface it refers to and is therefore destroyed before it.
class GraphDlgTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString InDir(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    // Opens the chart and waits until it is laid out on the screen.
    static void Show(OpenChart& chart) {
        chart->Open();
        // ASSERT returns from this helper only: the failure is recorded, but the calling test goes
        // on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(chart.window.data()));
        QTest::qWait(20);  // the series are filled once the plot area has settled
    }

    QTemporaryDir dir_;
    ruvola::test::RecordingUi ui_;
    ruvola::ScopedUserInterface uiGuard_{ui_};
};

TEST_F(GraphDlgTest, ShowsItsDataTitlesAndGrid) {
    // 60 and 61 points lie on either side of the limit at which the grid style changes from 3 to 1
    // and the vertical grid lines go.
    for (int points : {60, 61}) {
        OpenChart chart;
        Fill(*chart.window, points);
        Show(chart);
        EXPECT_EQ(chart->windowTitle(), QStringLiteral("Stream Depletion/Accretion Data"));
        EXPECT_EQ(chart->Chart()->title(), QStringLiteral("Stream Depletion/Accretion Data"));
        EXPECT_FALSE(chart->testAttribute(Qt::WA_QuitOnClose));  // no hold on the application
        EXPECT_EQ(chart->Chart()->series().size(), 2);
        EXPECT_EQ(chart->GridStyle(), points > 60 ? 1 : 3);
        auto* labels = qobject_cast<QCategoryAxis*>(chart->Chart()->axes(Qt::Horizontal).front());
        ASSERT_NE(labels, nullptr);
        EXPECT_EQ(labels->isGridLineVisible(), points <= 60);
        EXPECT_EQ(labels->titleText(), QStringLiteral("Year"));
        EXPECT_EQ(chart->DrawnLabels().front(), QStringLiteral("Day 1"));
        EXPECT_EQ(chart->DrawnPointCount(0), points);
        // The value axis covers the data and 0.
        const auto [lo, hi] = chart->ValueRange();
        // Series 0 is still above 0 at its last point here, so series 1 sets the minimum: -0.59
        // for 60 points, -0.6 for 61. The expression is the one Fill uses, which is why exact
        // equality holds.
        EXPECT_EQ(lo, -0.01 * (points - 1));
        EXPECT_GE(hi, 4.9);
    }
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(GraphDlgTest, OneSeriesOfLinesNamesItInTheTitle) {
    OpenChart chart;
    // No values are set, since only the title and the legend matter here.
    chart->Init(1, 3, 3);
    chart->SetLegendText(0, QStringLiteral("Net Impact on Stream"));
    chart->SetTitles(QStringLiteral("Stream Depletion/Accretion Data"), QString(), QString(),
                     QString(), QString());
    chart->SetGraphType(3, 0);
    Show(chart);
    EXPECT_EQ(chart->Chart()->title(),
              QStringLiteral("Stream Depletion/Accretion Data -- Net Impact on Stream"));
    EXPECT_FALSE(chart->Chart()->legend()->isVisible());
}

TEST_F(GraphDlgTest, DraggingZoomsAndAClickUndoesIt) {
    OpenChart chart;
    Fill(*chart.window, 731);
    Show(chart);
    EXPECT_EQ(chart->LabelInterval(), 15);  // 731 / 50 + 1

    // Each end goes to the nearest point, 100.3 to 100 and 200.6 to 201. Labels then come every
    // 101 / 20 = 5 points in whole numbers.
    chart->DragZoom(100.3, 200.6);
    EXPECT_EQ(chart->Zoom(), (ZoomRange{100, 201, 5}));
    EXPECT_EQ(chart->FirstShownPoint(), 100);
    EXPECT_EQ(chart->LastShownPoint(), 201);
    // Point 100 carries the label "Day 101" because labels count from 1.
    EXPECT_EQ(chart->DrawnLabels().front(), QStringLiteral("Day 101"));
    chart->DragZoom(150.2, 149.9);  // starts and ends at one point
    EXPECT_FALSE(chart->Zoom().IsZoomed());
    // Undoing a zoom does not bring back the interval of 15 the chart opened with: a whole chart
    // reached by a drag follows the rule for zooms.
    EXPECT_EQ(chart->LabelInterval(), 36);  // 731 / 20

    // The same with the mouse on the plot.
    ChartView* view = chart->View();
    // The drag runs from a quarter to half of the plot's width. Over points 0 to 730 that is 182.5
    // to 365.
    const QRectF area = chart->Chart()->plotArea();
    const QPoint from =
        view->mapFromScene(QPointF(area.left() + area.width() * 0.25, area.center().y()));
    const QPoint to =
        view->mapFromScene(QPointF(area.left() + area.width() * 0.5, area.center().y()));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view->viewport(), to);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    ASSERT_TRUE(chart->Zoom().IsZoomed());
    // The tolerance takes up the rounding to whole pixels, as one pixel can cover more than one
    // point.
    EXPECT_NEAR(chart->Zoom().first, 182, 3);
    EXPECT_NEAR(chart->Zoom().last, 365, 3);
    // A click is a drag whose press and release fall on the same point, so it ends the zoom just
    // as the short DragZoom above does.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, to);
    EXPECT_FALSE(chart->Zoom().IsZoomed());
}

TEST_F(GraphDlgTest, HoverReadsOutTheDateAndValues) {
    OpenChart chart;
    Fill(*chart.window, 100);
    Show(chart);
    // Point 10 is sin(0.5) x 5 = 2.39713 in series 0, shown with six significant digits, and -0.01
    // x 10 = -0.1 in series 1.
    EXPECT_EQ(chart->ReadoutText(10), QStringLiteral("Day 11: North Well 2.39713, Pond -0.1"));
    chart->SetSeriesHidden(0, true);
    EXPECT_EQ(chart->ReadoutText(10), QStringLiteral("Day 11: Pond -0.1"));
    // The points run from 0 to 99, so 100 is the first one past the end and has no read-out.
    EXPECT_EQ(chart->ReadoutText(100), QString());

    ChartView* view = chart->View();
    const QRectF area = chart->Chart()->plotArea();
    QTest::mouseMove(view->viewport(), view->mapFromScene(area.center()));
    // The middle of points 0 to 99 is 49.5. Whichever neighbour the pointer picks, "Day 50" or
    // "Day 51", the text starts the same.
    EXPECT_TRUE(chart->StatusText().startsWith(QStringLiteral("Day 5")));
}

TEST_F(GraphDlgTest, LongSeriesDrawWithoutOpenGLFromAReducedCopy) {
    OpenChart chart;
    // 18262 points are fifty years of daily values, far more than the plot has pixel columns.
    Fill(*chart.window, 18262);
    Show(chart);
    // The headless platform has no OpenGL: the clean way round it.
    EXPECT_FALSE(ChartsUseOpenGL());
    EXPECT_FALSE(chart->DrawsWithOpenGL());
    const int width = static_cast<int>(chart->Chart()->plotArea().width());
    // The reduction keeps up to two points for each pixel column, its lowest and its highest, and
    // the bound leaves room for a few more. More points than columns shows that it does not thin
    // the series down to one point each.
    EXPECT_GT(chart->DrawnPointCount(0), width);
    EXPECT_LE(chart->DrawnPointCount(0), 2 * width + 4);
    EXPECT_EQ(chart->Content().PointCount(), 18262);  // the data stays whole
    chart->DragZoom(1000, 1100);                      // a zoom hands over the points it shows
    // Points 1000 to 1100 are 101 with both ends counted, and two more are handed over. So few
    // points are not reduced.
    EXPECT_EQ(chart->DrawnPointCount(0), 103);
}

TEST_F(GraphDlgTest, SettingsOfTheProjectAreTakenUpAndKept) {
    const QString project = InDir("wells.dsi");
    ChartSettings saved;
    saved.graphTitle = QStringLiteral("My depletions");
    saved.bottomTitle = QStringLiteral("Day");
    saved.leftTitle = QStringLiteral("AF");
    saved.valueMin = -20;
    saved.valueMax = 30;
    saved.hiddenSeries = {1};
    // The file name is put together from the project's base name "wells" and the chart's kind
    // "stream_dep". It has to match what the chart derives from Fill's name and SetProjectFile
    // below, or the settings would not be found.
    ASSERT_EQ(WriteChartSettings(InDir("wells.stream_dep.gsp"), saved), QString());

    OpenChart chart;
    Fill(*chart.window, 40, QStringLiteral("stream_dep"));
    chart->SetProjectFile(project);
    Show(chart);
    EXPECT_EQ(chart->Chart()->title(), QStringLiteral("My depletions"));
    // The saved title replaces only the one drawn in the chart; the window keeps the title given
    // to SetTitles.
    EXPECT_EQ(chart->windowTitle(), QStringLiteral("Stream Depletion/Accretion Data"));
    EXPECT_EQ(chart->ValueRange(), std::make_pair(-20.0, 30.0));
    EXPECT_TRUE(chart->IsSeriesHidden(1));
    EXPECT_FALSE(chart->Chart()->series()[1]->isVisible());
    EXPECT_TRUE(ui_.messages.empty());

    // What the user changes is saved for the next chart.
    chart->SetSeriesHidden(1, false);
    // An empty bound removes the saved minimum of -20 instead of keeping it, so the file read back
    // below holds no minimum at all.
    chart->ApplyUserSettings(QStringLiteral("Renamed"), QStringLiteral("Day"), QStringLiteral("AF"),
                             std::nullopt, 50.0);
    EXPECT_EQ(chart->ValueRange().second, 50.0);
    // Nothing here asks for a save: the two calls above have already written the file.
    const auto back = ReadChartSettings(InDir("wells.stream_dep.gsp"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->graphTitle, QStringLiteral("Renamed"));
    EXPECT_FALSE(back->valueMin);
    EXPECT_EQ(back->valueMax, 50.0);
    EXPECT_TRUE(back->hiddenSeries.empty());
}

// Settings saved from a chart of other years or items are taken up as far as
// they fit, without a word; another project's settings beside them are not
// this project's; a project without a file keeps none.
TEST_F(GraphDlgTest, SettingsFitWhateverTheLengthAndStayWithTheirProject) {
    ChartSettings saved;
    saved.graphTitle = QStringLiteral("North basin");
    saved.hiddenSeries = {0, 3};  // this chart has no series 3
    ASSERT_EQ(WriteChartSettings(InDir("north.div_rech.gsp"), saved), QString());

    for (int points : {24, 36, 731}) {
        // The chart is declared inside the loop, so each one is closed and deleted before the next
        // reads the same file.
        OpenChart chart;
        Fill(*chart.window, points, QStringLiteral("div_rech"));
        chart->SetProjectFile(InDir("north.dsi"));
        Show(chart);
        EXPECT_EQ(chart->Chart()->title(), QStringLiteral("North basin"));
        EXPECT_TRUE(chart->IsSeriesHidden(0));
        EXPECT_FALSE(chart->IsSeriesHidden(1));
        EXPECT_EQ(chart->Content().PointCount(), points);
    }
    {
        // South's charts in the same folder keep their own settings.
        OpenChart chart;
        Fill(*chart.window, 24, QStringLiteral("div_rech"));
        chart->SetProjectFile(InDir("south.dsi"));
        Show(chart);
        EXPECT_EQ(chart->Chart()->title(), QStringLiteral("Stream Depletion/Accretion Data"));
        EXPECT_FALSE(chart->IsSeriesHidden(0));
        // Hiding a series is enough to create the file for south, which did not exist until now.
        chart->SetSeriesHidden(1, true);
        EXPECT_TRUE(ReadChartSettings(InDir("south.div_rech.gsp")));
    }
    {
        OpenChart chart;
        Fill(*chart.window, 24, QStringLiteral("div_rech"));
        Show(chart);
        // Without a project file there is no path to save to, so this change must leave no trace
        // in the folder.
        chart->SetSeriesHidden(1, true);
    }
    // Equality also covers the hidden series 3, which none of these charts has: opening and
    // closing them must not rewrite the file with only the series that fit.
    EXPECT_EQ(ReadChartSettings(InDir("north.div_rech.gsp")), saved);
    // The whole folder is listed so that a stray file fails the test too. entryList sorts by name,
    // which fixes the order.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files),
              (QStringList{"north.div_rech.gsp", "south.div_rech.gsp"}));
    EXPECT_TRUE(ui_.messages.empty());
}

// A chart over dates marks the starts of years or months, as many as fit its
// width, however long it is; a zoom brings finer marks.
TEST_F(GraphDlgTest, DateAxisMarksYearAndMonthStarts) {
    const QDate start(1970, 1, 1);
    // daysTo leaves out the first day, hence the 1: 18262 days in all.
    const int days = static_cast<int>(start.daysTo(QDate(2019, 12, 31))) + 1;
    ChartContent content;
    content.Init(1, days, 0);
    // No labels are set in this content; on a date axis the chart makes them from the positions.
    content.dateAxis = true;
    for (int i = 0; i < days; ++i) {
        content.positions.push_back(DayPosition(start.addDays(i)));
        content.data[0][static_cast<size_t>(i)] = std::sin(i / 30.0);
    }
    OpenChart chart;
    chart->SetContent(content);
    Show(chart);
    EXPECT_EQ(chart->HorizontalRange(),
              std::make_pair(DayPosition(start), DayPosition(QDate(2019, 12, 31))));

    // Checks that the marks shown are starts of months, or of years when asked, inside the axis
    // range. The ASSERTs leave only the lambda, which they can do because it returns nothing.
    const auto expectOnStarts = [&](bool yearStarts) {
        const QStringList labels = chart->DrawnLabels();
        const std::vector<double> positions = chart->DrawnLabelPositions();
        ASSERT_GE(labels.size(), 3);
        ASSERT_EQ(static_cast<size_t>(labels.size()), positions.size());
        const auto [from, to] = chart->HorizontalRange();
        for (qsizetype k = 0; k < labels.size(); ++k) {
            const QDate date = DateAtPosition(positions[static_cast<size_t>(k)]);
            EXPECT_EQ(date.day(), 1) << labels[k].toStdString();
            if (yearStarts) {
                EXPECT_EQ(date.month(), 1) << labels[k].toStdString();
            }
            // The C locale gives English month names whatever language the machine is set to.
            EXPECT_EQ(labels[k], QLocale::c().toString(date, QStringLiteral("MMM yyyy")));
            EXPECT_GE(positions[static_cast<size_t>(k)], from);
            EXPECT_LE(positions[static_cast<size_t>(k)], to);
        }
    };
    expectOnStarts(true);
    EXPECT_EQ(chart->DrawnLabels().front(), QStringLiteral("Jan 1970"));

    // On a date axis a drag is given in day positions, not point numbers. The chart has to map it
    // back to points, here the number of days since the start of 1970.
    chart->DragZoom(DayPosition(QDate(2006, 1, 1)), DayPosition(QDate(2007, 6, 30)));
    EXPECT_EQ(chart->FirstShownPoint(), static_cast<int>(start.daysTo(QDate(2006, 1, 1))));
    // Eighteen months are short enough for marks within the year, so only the first of a month is
    // required.
    expectOnStarts(false);
    EXPECT_EQ(chart->DrawnLabels().front(), QStringLiteral("Jan 2006"));
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(GraphDlgTest, SavesReadablePicturesOfTheSizeShown) {
    OpenChart chart;
    Fill(*chart.window, 731);
    Show(chart);
    const QSize size = chart->View()->viewport()->size();
    ASSERT_FALSE(size.isEmpty());

    ASSERT_EQ(chart->SaveImage(InDir("chart.png")), QString());
    const QImage png(InDir("chart.png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), size);
    // The chart is in it: lines in colour, not just a white page.
    int coloured = 0;
    // Looks at every second pixel in both directions. A pixel counts as coloured when its red,
    // green and blue differ, which leaves out white, black and grey.
    for (int y = 0; y < png.height(); y += 2) {
        for (int x = 0; x < png.width(); x += 2) {
            const QRgb p = png.pixel(x, y);
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) ++coloured;
        }
    }
    EXPECT_GT(coloured, 200);

    ASSERT_EQ(chart->SaveImage(InDir("chart.svg")), QString());
    QSvgRenderer svg(InDir("chart.svg"));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox().size(), size);

    ASSERT_EQ(chart->SaveImage(InDir("chart.pdf")), QString());
    QFile pdf(InDir("chart.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Only the signature that opens a PDF file is compared, not the drawing in it.
    EXPECT_EQ(pdf.read(5), QByteArray("%PDF-"));

    // The ending of the name chooses the format. One that is not supported gives an error text and
    // leaves no file behind.
    EXPECT_FALSE(chart->SaveImage(InDir("chart.bmp")).isEmpty());
    EXPECT_FALSE(chart->SaveImage(InDir("missing/chart.png")).isEmpty());
    EXPECT_FALSE(QFile::exists(InDir("chart.bmp")));
}

TEST_F(GraphDlgTest, SaveAsReportsAFailure) {
    // Stands in for the file dialog and answers at once with a path in a folder that does not
    // exist, so saving has to fail.
    struct Answer : FileDialogs {
        QString path;
        QString GetSaveFileName(QWidget*, const QString&, const QString&, const QString&,
                                const QString&) override {
            return path;
        }
    } dialogs;
    dialogs.path = InDir("missing/chart.png");
    SetFileDialogs(&dialogs);
    OpenChart chart;
    Fill(*chart.window, 20);
    Show(chart);
    chart->SaveAs();
    // The hook holds a plain pointer to a local object, so it is taken back before the object goes
    // out of scope.
    SetFileDialogs(nullptr);
    ASSERT_EQ(ui_.messages.size(), 1u);
    // rfind from position 0 finds the text only at the very start, so this is a prefix check. The
    // reason in the brackets is left open.
    EXPECT_EQ(ui_.messages[0].rfind(
                  "Unable to save the chart as " + dialogs.path.toStdString() + " (", 0),
              0u);
}

TEST_F(GraphDlgTest, PrintsOnOnePage) {
    OpenChart chart;
    Fill(*chart.window, 731);
    Show(chart);
    const QString path = InDir("printed.pdf");
    // On the page set up for the whole application.
    AppPrinter().setPageOrientation(QPageLayout::Portrait);
    // Takes the place of the print dialog: it sends the output to a PDF file and returns true, as
    // if the user had accepted. The address check shows that the chart prints on the shared
    // printer and not on one of its own.
    SetPrintDialogHook([&](QPrinter& printer, QWidget*) {
        EXPECT_EQ(&printer, &AppPrinter());
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    chart->Print();
    // The hook refers to the local path, so it must not outlive this test.
    SetPrintDialogHook(nullptr);
    // The hook has pointed the shared printer at this test's file, so the printer is let go before
    // the file is read and before another test prints.
    ReleaseAppPrinter();
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.read(5), QByteArray("%PDF-"));
    EXPECT_TRUE(ui_.messages.empty());
}

}  // namespace
}  // namespace quarnet
