// Pictures of the properties and forecast options dialogs for the
// documentation: written only when QUARNET_PICTURES_DIR names a folder
// (docs/dialog_pictures.sh sets it), otherwise skipped.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>

#include "dialogs/forecast_dlg.h"
#include "dialogs/properties_dlg.h"
#include "project/project.h"

namespace quarnet::test {
namespace {

using ruvola::ForecastMode;

TEST(DialogPictures, PropertiesAndForecastOptions) {
    const QString folder = qEnvironmentVariable("QUARNET_PICTURES_DIR");
    // A variable that is set but empty also skips the test, since both cases read as an empty
    // string.
    if (folder.isEmpty()) GTEST_SKIP() << "QUARNET_PICTURES_DIR is not set";

    // The years are consistent with each other: both lists of forecast years lie inside the
    // historical period 1990 to 2009, which itself lies inside the project's 1985 to 2015.
    ruvola::Project p;
    p.displayMode = ruvola::DisplayMode::Modified;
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

    PropertiesDlg properties(p);
    // These two values are set on the widgets after the dialog has been built from the project, so
    // they appear in the picture without changing p.
    properties.ModifyForecastingBox()->setChecked(true);
    properties.PrecisionEdit()->setText(QStringLiteral("2"));
    properties.show();
    // save() returns false when the file cannot be written, so a folder that does not exist fails
    // the test.
    EXPECT_TRUE(
        properties.grab().save(QDir(folder).filePath(QStringLiteral("properties-dialog.png"))));

    // Has the properties dialog as its parent and is declared after it, so it is destroyed first
    // and the parent does not delete it a second time.
    ForecastDlg forecast(1990, 2009, ForecastMode::Cycle, p.synthYears, &properties);
    forecast.show();
    EXPECT_TRUE(
        forecast.grab().save(QDir(folder).filePath(QStringLiteral("forecast-options-dialog.png"))));
}

}  // namespace
}  // namespace quarnet::test
