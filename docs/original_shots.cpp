// Saves the pictures of the Original-mode pages in docs/: the single-well
// example after a model run, its input page with the well selected and its
// output page with the results in acre-feet. docs/original_screenshots.sh
// builds and runs it on the headless platform (QWidget::grab draws the same
// there).
//
//   original_shots PROJECT.dsi INPUT_PAGE.png OUTPUT_PAGE.png
#include <QApplication>
#include <cstdio>

#include "document/quorrel_doc.h"
#include "grid/grid_widget.h"
#include "pages/input_page.h"
#include "pages/output_page.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("CORVASH Group"));
    QApplication::setApplicationName(QStringLiteral("Quarnet"));
    if (argc < 4) {
        std::fprintf(stderr, "usage: original_shots PROJECT.dsi INPUT_PAGE.png OUTPUT_PAGE.png\n");
        return 2;
    }
    quarnet::CQuorrelDoc doc;
    const QString project = QString::fromLocal8Bit(argv[1]);
    if (!doc.OnOpenDocument(project)) return 1;
    doc.SetPathName(project, false);

    quarnet::InputPage input(doc);
    input.resize(1000, 560);
    input.show();
    QApplication::processEvents();
    input.RecordsTable()->SetSelectedRange({1, 0, 1, 1});
    QApplication::processEvents();
    if (!input.grab().save(QString::fromLocal8Bit(argv[2]))) return 1;

    quarnet::OutputPage output(doc);
    output.resize(1000, 560);
    output.show();
    QApplication::processEvents();
    return output.grab().save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
