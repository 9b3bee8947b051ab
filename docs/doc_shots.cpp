// Pictures of the dialogs for the documentation, taken offscreen with
// QWidget::grab: the unit response functions of the daily example's pond,
// and the monthly example's output columns and its sites to delete.
// docs/screenshot.sh builds and runs it:
//
//   doc_shots OUT_FOLDER EXAMPLES_FOLDER
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <cstdio>

#include "dialogs/custom_output_dlg.h"
#include "dialogs/delete_items_dlg.h"
#include "dialogs/urf_set_dlg.h"
#include "project/project.h"
#include "project/project_file_reader.h"

namespace {

bool Read(ruvola::Project& project, const QString& path) {
    // encodeName turns the path into the bytes the system's file calls expect. An empty string
    // from ReadProject means success.
    const std::string error = ruvola::ReadProject(project, QFile::encodeName(path).toStdString(),
                                                  /*skipOutput=*/true, false, false);
    if (error.empty()) return true;
    std::fprintf(stderr, "doc_shots: %s\n", error.c_str());
    return false;
}

bool Save(QWidget& widget, const QDir& out, const char* name) {
    widget.show();
    // Handles the events that show() queued, so that the grab sees the dialog after them.
    QApplication::processEvents();
    const QString path = out.filePath(QString::fromLatin1(name));
    if (widget.grab().save(path)) return true;
    std::fprintf(stderr, "doc_shots: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: doc_shots OUT_FOLDER EXAMPLES_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QDir examples(QString::fromLocal8Bit(argv[2]));

    ruvola::Project daily;
    ruvola::Project monthly;
    // The monthly project is read only if the daily one succeeded. Read has already printed the
    // reason, so the program just ends with 1.
    if (!Read(daily, examples.filePath(QStringLiteral("daily_wells.dsi"))) ||
        !Read(monthly, examples.filePath(QStringLiteral("irrigation_monthly.dsi")))) {
        return 1;
    }
    // The last site with a non-empty dailyUrf wins: with such sites at 2 and 4, pond ends as 4.
    // With none it stays 0, the first site.
    int pond = 0;
    for (size_t i = 0; i < daily.sites.size(); ++i) {
        if (!daily.sites[i].dailyUrf.empty()) pond = static_cast<int>(i);
    }
    bool ok = true;
    quarnet::URFSetDlg urfs(daily, pond);
    // Save comes first in each of these lines, so one failed picture does not stop the later ones,
    // while ok remembers the failure for the exit code.
    ok = Save(urfs, out, "urf-dialog.png") && ok;

    quarnet::CustomOutputDlg columns(monthly.customOutputs);
    ok = Save(columns, out, "custom-output-dialog.png") && ok;

    QStringList names;
    for (const ruvola::Site& site : monthly.sites)
        names << QString::fromStdString(site.name);
    quarnet::DeleteItemsDlg sites(names);
    // Rows count from 0, so these are the second and fourth entries. QListWidget::item returns
    // null past the end, so the monthly example has to fill at least four rows.
    sites.List()->item(1)->setSelected(true);
    sites.List()->item(3)->setSelected(true);
    ok = Save(sites, out, "delete-wells-dialog.png") && ok;
    return ok ? 0 : 1;
}
