// Pictures of the project properties and forecast options dialogs for the
// documentation, taken offscreen with QWidget::grab. docs/dialog_pictures.sh
// builds and runs it:
//
//   dialog_pictures OUT_FOLDER
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <cstdio>

#include "dialogs/forecast_dlg.h"
#include "dialogs/properties_dlg.h"
#include "project/project.h"

namespace {

// Grabbed as soon as it is shown, before the focus frame is drawn.
bool Save(QWidget& widget, const QDir& out, const char* name) {
    widget.show();
    const QString path = out.filePath(QString::fromLatin1(name));
    // QPixmap::save picks the image format from the file name's extension, so the names passed in
    // must end in one Qt can write, such as .png.
    if (widget.grab().save(path)) return true;
    std::fprintf(stderr, "dialog_pictures: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform plugin while QApplication is constructed, so the variable has to be
    // set before that. A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Checked after QApplication has taken its own options, such as -platform, out of argc and
    // argv, so that only the folder is left to count.
    if (argc != 2) {
        std::fprintf(stderr, "usage: dialog_pictures OUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));

    using ruvola::ForecastMode;
    ruvola::Project p;
    p.displayMode = ruvola::DisplayMode::Modified;
    // The historical years 1990-2009 lie inside the run, which leaves 1985-1989 before them and
    // 2010-2015 after. The years picked below for both forecasts fall within 1990-2009.
    p.startYear = 1985;
    p.historicalStartYear = 1990;
    p.historicalEndYear = 2009;
    p.endYear = 2015;
    p.SetTimeUnits(ruvola::TimeUnits::Months);
    p.useAverageDaysPerMonth = true;
    p.synthMode = ForecastMode::Cycle;
    p.synthYears = {2000, 2001, 2002, 2003, 2004};
    p.presynthMode = ForecastMode::Average;
    p.presynthYears = {1990, 1991, 1992};
    p.projectedDataMultipliers[5] = 1.1;
    p.projectedDataMultipliers[6] = 1.25;
    p.projectedDataMultipliers[7] = 1.1;
    p.AddSite("Well 1", "");
    p.sites[0].dailyUrf = {0.2, 0.3, 0.5};

    quarnet::PropertiesDlg properties(p);
    properties.ModifyForecastingBox()->setChecked(true);
    properties.PrecisionEdit()->setText(QStringLiteral("2"));
    bool ok = Save(properties, out, "properties-dialog.png");

    quarnet::ForecastDlg forecast(1990, 2009, ForecastMode::Cycle, p.synthYears, &properties);
    // Save stands before && so that this picture is still tried when the first one failed; ok then
    // stays false.
    ok = Save(forecast, out, "forecast-options-dialog.png") && ok;
    return ok ? 0 : 1;
}
