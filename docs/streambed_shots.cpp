// Saves the pictures of the streambed example in docs/: its input page with
// the streambed and aquitard columns in view, and the depletion chart of its
// three wells over the run. docs/streambed_screenshots.sh builds and runs it
// on the headless platform (QWidget::grab draws the same there) after a
// model run of the example.
//
//   streambed_shots PROJECT.dsi INPUT_PAGE.png CHART.png
#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <cstdio>

#include "charts/graph_dlg.h"
#include "charts/modified_plot.h"
#include "document/quorrel_doc.h"
#include "grid/grid_widget.h"
#include "pages/input_daily_page.h"
#include "pages/output_daily_page.h"
#include "pages/wells_table.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("CORVASH Group"));
    QApplication::setApplicationName(QStringLiteral("Quarnet"));
    if (argc < 4) {
        std::fprintf(stderr, "usage: streambed_shots PROJECT.dsi INPUT_PAGE.png CHART.png\n");
        return 2;
    }
    quarnet::CQuorrelDoc doc;
    const QString project = QString::fromLocal8Bit(argv[1]);
    if (!doc.OnOpenDocument(project)) return 1;
    doc.SetPathName(project, false);

    // The wells table from the boundary condition on, so that the aquifer's
    // columns and the streambed's and aquitard's show side by side, with the
    // silted bed's conductance selected.
    quarnet::InputDailyPage input(doc);
    input.resize(1600, 600);
    input.show();
    QApplication::processEvents();
    quarnet::GridWidget& wells = *input.WellsTable();
    wells.AutoSizeColumns();
    wells.SetSelectedRange({2, quarnet::WellsColumns::kLambda, 2, quarnet::WellsColumns::kLambda});
    QApplication::processEvents();
    // The table scrolls by whole columns.
    wells.horizontalScrollBar()->setValue(quarnet::WellsColumns::kBoundary);
    QApplication::processEvents();
    if (!input.grab().save(QString::fromLocal8Bit(argv[2]))) return 1;

    // The depletion of the three wells over every year of the run.
    quarnet::OutputDailyPage output(doc);
    quarnet::ModifiedPlotRequest request;
    request.items = {0, 1, 2};
    for (int y = 0; y < output.YearList().count(); ++y)
        request.years.push_back(y);
    request.showDiversionRecharge = false;
    quarnet::ModifiedPlot plot = quarnet::BuildModifiedPlot(doc.GetProject(), request);
    std::vector<quarnet::GraphDlg*> charts = quarnet::OpenModifiedPlot(std::move(plot), QString());
    if (charts.empty()) return 1;
    charts[0]->resize(900, 560);
    QApplication::processEvents();
    const bool saved = charts[0]->grab().save(QString::fromLocal8Bit(argv[3]));
    charts[0]->close();
    return saved ? 0 : 1;
}
