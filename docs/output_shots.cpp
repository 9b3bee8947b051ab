// Saves the pictures of the output page and of a chart in docs/: the
// monthly example after a model run, with a few sites, "Net Impact on
// Stream" and some years selected. docs/output_screenshots.sh builds and
// runs it on the headless platform (QWidget::grab draws the same there).
//
//   output_shots PROJECT.dsi OUTPUT_PAGE.png CHART.png
#include <QApplication>
#include <QListWidget>
#include <cstdio>

#include "charts/graph_dlg.h"
#include "charts/modified_plot.h"
#include "document/quorrel_doc.h"
#include "grid/grid_widget.h"
#include "pages/output_daily_page.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("CORVASH Group"));
    QApplication::setApplicationName(QStringLiteral("Quarnet"));
    if (argc < 4) {
        std::fprintf(stderr, "usage: output_shots PROJECT.dsi OUTPUT_PAGE.png CHART.png\n");
        return 2;
    }
    quarnet::CQuorrelDoc doc;
    const QString project = QString::fromLocal8Bit(argv[1]);
    if (!doc.OnOpenDocument(project)) return 1;
    doc.SetPathName(project, false);

    // Two wells, a pond, Total of Selection and Net Impact on Stream; the
    // first three water years.
    quarnet::OutputDailyPage page(doc);
    page.resize(1100, 640);
    const int items = page.ItemList().count();
    quarnet::OutputDailyPage::SelectRows(page.ItemList(), {0, 1, 4, items - 4, items - 1});
    quarnet::OutputDailyPage::SelectRows(page.YearList(), {0, 1, 2});
    page.Refresh();
    page.show();
    QApplication::processEvents();
    page.Table().SetSelectedRange({3, 4, 5, 8});
    QApplication::processEvents();
    if (!page.grab().save(QString::fromLocal8Bit(argv[2]))) return 1;

    // The depletion chart of the wells, the pond and Net Impact on Stream
    // over every year of the run.
    quarnet::ModifiedPlotRequest request;
    request.items = {0, 1, 4, items - 1};
    for (int y = 0; y < page.YearList().count(); ++y)
        request.years.push_back(y);
    request.showDiversionRecharge = false;
    quarnet::ModifiedPlot plot = quarnet::BuildModifiedPlot(doc.GetProject(), request);
    std::vector<quarnet::GraphDlg*> charts = quarnet::OpenModifiedPlot(std::move(plot), QString());
    if (charts.empty()) return 1;
    charts[0]->resize(900, 560);
    // The chart lays itself out, then marks its axis for the plot's width
    // once that is known: let both happen before the picture is taken.
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
    const bool saved = charts[0]->grab().save(QString::fromLocal8Bit(argv[3]));
    charts[0]->close();
    return saved ? 0 : 1;
}
