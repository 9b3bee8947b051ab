// The project properties and forecast options dialogs on their own: what
// they show, what they enable, what OK accepts and what it refuses.
#include "dialogs/properties_dlg.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "common/recording_ui.h"
#include "dialogs/forecast_dlg.h"
#include "grid/grid_widget.h"
#include "support/modal_answerer.h"
#include "support/qt_printers.h"

namespace quarnet::test {
namespace {

using ruvola::ForecastMode;
using ruvola::Project;
using ruvola::TimeUnits;
using ruvola::YearType;

// A monthly Modified project measured 1990..1993, forecast back to 1988 and
// on to 1995, with one well.
Project Forecast() {
    Project p;
    p.displayMode = ruvola::DisplayMode::Modified;
    // The forecast periods are the gaps between the outer and the measured years: 1988..1989
    // before 1990, and 1994..1995 after 1993. These gaps make both forecast boxes start checked;
    // where the outer years equal the measured ones, the boxes start off.
    p.startYear = 1988;
    p.historicalStartYear = 1990;
    p.historicalEndYear = 1993;
    p.endYear = 1995;
    p.SetTimeUnits(TimeUnits::Months);
    // The synth pair feeds the dialog's post-end forecast and the presynth pair its pre-start
    // forecast. Tests that never open the forecast dialog expect these modes and years back
    // unchanged.
    p.synthMode = ForecastMode::SingleYear;
    p.synthYears = {1991};
    p.presynthMode = ForecastMode::Average;
    p.presynthYears = {1990, 1991};
    p.useAverageDaysPerMonth = true;
    // Multipliers are indexed by month from 0, so 1 is February and 11 is December. Months not set
    // here show as 1 in the grid.
    p.projectedDataMultipliers[1] = 0.25;
    p.projectedDataMultipliers[11] = 1.5;
    p.AddSite("Well", "");
    return p;
}

class PropertiesDlgTest : public ::testing::Test {
  protected:
    ruvola::test::RecordingUi ui_;
    // Installs the recorder as the user interface while a test runs, so message boxes end up in
    // ui_.messages. It is declared after ui_ and is therefore destroyed first, so it never
    // outlives the object it refers to.
    ruvola::ScopedUserInterface guard_{ui_};
};

TEST_F(PropertiesDlgTest, ShowsTheProjectsSettings) {
    Project p = Forecast();
    // An irrigation year view shifts both starting years by one, 1990 to 1991 and 1988 to 1989,
    // while the ending years 1993 and 1995 are shown as stored.
    p.viewYearMode = YearType::Irrigation;
    p.useNewErrorFunction = true;
    PropertiesDlg dlg(p);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Properties"));
    EXPECT_EQ(dlg.StartYearEdit()->text(), QStringLiteral("1991"));  // water year shown
    EXPECT_EQ(dlg.EndYearEdit()->text(), QStringLiteral("1993"));
    EXPECT_EQ(dlg.YearTypeBox()->currentText(), QStringLiteral("Irrigation"));
    EXPECT_EQ(dlg.TimeScaleBox()->currentText(), QStringLiteral("Months"));
    EXPECT_TRUE(dlg.MonthlyStepsButton()->isChecked());
    EXPECT_EQ(dlg.DailyStepsLabel()->text(),
              QStringLiteral("Run the model in daily timesteps by converting monthly values to "
                             "average daily values. This will increase the processing time but "
                             "also increase accuracy."));
    EXPECT_TRUE(dlg.ErrorFunctionBox()->isChecked());
    // Whether forecasts exist and whether they may be edited are separate: the modify box starts
    // off, yet the post-end and pre-start boxes below still report the project's periods.
    EXPECT_FALSE(dlg.ModifyForecastingBox()->isChecked());
    EXPECT_TRUE(dlg.PostEndBox()->isChecked());
    EXPECT_EQ(dlg.PostEndYearEdit()->text(), QStringLiteral("1995"));
    EXPECT_TRUE(dlg.PreStartBox()->isChecked());
    EXPECT_EQ(dlg.PreStartYearEdit()->text(), QStringLiteral("1989"));
    EXPECT_TRUE(dlg.PrecisionEdit()->text().isEmpty());

    GridWidget& grid = *dlg.MultipliersGrid();
    // Row 0 is the fixed header with the month names and row 1 holds the values, so a multiplier
    // is read and written at row 1 with the month index as its column.
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.ColumnCount(), 12);
    EXPECT_EQ(grid.FixedRowCount(), 1);
    EXPECT_EQ(grid.CellText(0, 0), QStringLiteral("Jan"));
    EXPECT_EQ(grid.CellText(0, 11), QStringLiteral("Dec"));
    EXPECT_EQ(grid.CellText(1, 0), QStringLiteral("1"));
    EXPECT_EQ(grid.CellText(1, 1), QStringLiteral("0.25"));
    EXPECT_EQ(grid.CellText(1, 11), QStringLiteral("1.5"));

    // A project without forecasts starts with both boxes off.
    Project plain = Forecast();
    // Pulls the outer years onto the measured period, which leaves no year to forecast on either
    // side.
    plain.startYear = 1990;
    plain.endYear = 1993;
    PropertiesDlg second(plain);
    EXPECT_FALSE(second.PostEndBox()->isChecked());
    EXPECT_FALSE(second.PreStartBox()->isChecked());
}

TEST_F(PropertiesDlgTest, ForecastControlsFollowModifyAndStepsFollowMonths) {
    // The project is a temporary that is gone after this statement, so the checks below can rest
    // only on what the dialog itself holds.
    PropertiesDlg dlg(Forecast());
    const QList<QWidget*> forecast = {
        dlg.PostEndBox(),    dlg.PostEndYearEdit(),  dlg.PostEndForecastButton(),
        dlg.PreStartBox(),   dlg.PreStartYearEdit(), dlg.PreStartForecastButton(),
        dlg.PrecisionEdit(), dlg.MultipliersGrid()};
    // The fixture has both forecasts, yet these controls start disabled: what enables them is the
    // modify box, not the forecasts' presence.
    for (QWidget* w : forecast)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // One click must enable the whole list. The second click below turns it off again, with the
    // precision field standing in for the rest.
    dlg.ModifyForecastingBox()->click();
    for (QWidget* w : forecast)
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    dlg.ModifyForecastingBox()->click();
    EXPECT_FALSE(dlg.PrecisionEdit()->isEnabled());

    EXPECT_TRUE(dlg.DailyStepsButton()->isEnabled());
    // The step buttons offer a choice only for monthly data. Returning to index 1, Months, must
    // bring them back, so the disabling is not one-way.
    dlg.TimeScaleBox()->setCurrentIndex(0);  // Days
    EXPECT_FALSE(dlg.DailyStepsButton()->isEnabled());
    EXPECT_FALSE(dlg.MonthlyStepsButton()->isEnabled());
    dlg.TimeScaleBox()->setCurrentIndex(1);
    EXPECT_TRUE(dlg.MonthlyStepsButton()->isEnabled());
}

TEST_F(PropertiesDlgTest, UrfNoteOnTheIconButton) {
    const QString monthly = QStringLiteral(
        "There are sites using monthly URF that will be run using <i>monthly</i> timesteps.");
    const QString daily = QStringLiteral(
        "There are sites using daily URF that will be run using <i>daily</i> timesteps.");
    // The run counts as monthly only with the Months scale and monthly steps; either Days or daily
    // steps makes it daily. A note appears when some site's URF has the other step, and it names
    // that URF's step. With both kinds of URF, a monthly run gives the daily note (false, true,
    // true, true) and a daily run gives the monthly one (true, true, true, true). Without any URF
    // there is no note.
    const struct {
        bool days;
        bool monthlySteps;
        bool dailyUrf;
        bool monthlyUrf;
        QString note;
    } cases[] = {
        {false, true, true, false, daily},      {false, true, false, true, QString()},
        {false, false, true, false, QString()}, {false, false, false, true, monthly},
        {true, true, false, true, monthly},     {true, false, true, false, QString()},
        {false, true, true, true, daily},       {true, true, true, true, monthly},
        {false, true, false, false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.days << c.monthlySteps << c.dailyUrf << c.monthlyUrf);
        Project p = Forecast();
        // The daily URF goes to the first site and the monthly one to a second, so a case with
        // both has two sites that disagree rather than one site holding both.
        if (c.dailyUrf) p.sites[0].dailyUrf = {0.5, 0.5};
        if (c.monthlyUrf) {
            p.AddSite("Pond", "");
            p.sites[1].monthlyUrf = {1.0};
        }
        PropertiesDlg dlg(p);
        // A child widget counts as visible only while its window is shown, so without this the
        // isVisible check below would fail for the cases that have a note.
        dlg.show();
        // The note is worked out again on every change of scale or step.
        dlg.TimeScaleBox()->setCurrentIndex(c.days ? 0 : 1);
        (c.monthlySteps ? dlg.MonthlyStepsButton() : dlg.DailyStepsButton())->setChecked(true);
        EXPECT_EQ(dlg.UrfNote(), c.note);
        // The button itself is the signal: it is hidden when there is nothing to say, not merely
        // left with an empty tooltip.
        EXPECT_EQ(dlg.UrfNoteButton()->isVisible(), !c.note.isEmpty());
        if (!c.note.isEmpty()) {
            EXPECT_EQ(dlg.UrfNoteButton()->objectName(), QStringLiteral("1094"));
            EXPECT_TRUE(dlg.UrfNoteButton()->toolTip().contains(QStringLiteral("<i>")));
            // The qt wrapper makes Qt treat the tooltip as rich text, so the italic step name is
            // rendered instead of showing its markup.
            EXPECT_EQ(dlg.UrfNoteButton()->toolTip(),
                      QStringLiteral("<qt>") + c.note + QStringLiteral("</qt>"));
        }
    }
}

TEST_F(PropertiesDlgTest, ClickingAStepTextPicksItsButton) {
    PropertiesDlg dlg(Forecast());
    dlg.show();
    // Monthly steps must be the starting choice, or finding the daily button checked at the end
    // would prove nothing.
    ASSERT_TRUE(dlg.MonthlyStepsButton()->isChecked());
    // Only a release is sent, with no press before it, so the label has to react to the release
    // alone. The event can live on the stack because sendEvent delivers it at once and does not
    // take ownership.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(dlg.DailyStepsLabel(), &release);
    EXPECT_TRUE(dlg.DailyStepsButton()->isChecked());
}

// The step texts wrap; however small the dialog is made (a scaled-up screen
// has little room), it keeps the room they need and shows them whole.
TEST_F(PropertiesDlgTest, StepTextsAreNeverCutOff) {
    PropertiesDlg dlg(Forecast());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // The list is built before the first resize, so dlg.size() is the size the dialog was shown
    // with. A 1 x 1 request pushes it to its minimum, and 1200 x 1 tests a wide dialog, where the
    // text wraps into fewer lines and needs less height.
    for (const QSize asked : {QSize(1, 1), QSize(1200, 1), dlg.size()}) {
        dlg.resize(asked);
        // Layout changes may be handled through posted events, so the event loop has to run before
        // the labels are measured.
        QTest::qWait(20);
        for (QLabel* label : {dlg.MonthlyStepsLabel(), dlg.DailyStepsLabel()}) {
            // heightForWidth gives the height the wrapped text needs at the label's present width.
            // A smaller height would cut off lines.
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << label->text().toStdString() << " at " << dlg.width() << " x " << dlg.height();
        }
    }
}

TEST_F(PropertiesDlgTest, OkReadsTheSettings) {
    PropertiesDlg dlg(Forecast());
    // This has to come before the clicks on the forecast controls: click() does nothing on a
    // disabled button, so the pre-start box would otherwise stay checked.
    dlg.ModifyForecastingBox()->click();
    // The spaces around the number must be ignored; the year is read as 1991.
    dlg.StartYearEdit()->setText(QStringLiteral(" 1991 "));
    dlg.YearTypeBox()->setCurrentIndex(2);
    dlg.TimeScaleBox()->setCurrentIndex(0);
    dlg.ErrorFunctionBox()->click();
    // The box starts checked because the fixture forecasts back to 1988, so this click turns the
    // pre-start forecast off.
    dlg.PreStartBox()->click();
    dlg.PrecisionEdit()->setText(QStringLiteral("2"));
    dlg.MultipliersGrid()->SetCellText(1, 0, QStringLiteral("0.5"));
    // Checks that a cell accepts surrounding spaces and exponent notation; the text is read as
    // 0.1.
    dlg.MultipliersGrid()->SetCellText(1, 6, QStringLiteral(" 1e-1 "));
    dlg.OkButton()->click();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(ui_.messages.empty());

    const ruvola::ProjectProperties& props = dlg.Properties();
    // The years come back as typed, 1991 and 1993, with the year type reported beside them.
    // Picking another type after typing does not alter them.
    EXPECT_EQ(props.startYear, 1991);
    EXPECT_EQ(props.endYear, 1993);
    EXPECT_EQ(props.yearType, YearType::USGS);
    EXPECT_EQ(props.timeUnits, TimeUnits::Days);
    // The step choice survives the switch to Days, although its buttons are disabled there.
    EXPECT_TRUE(props.monthlySteps);
    EXPECT_TRUE(props.modifyForecasting);
    EXPECT_TRUE(props.postEndOn);
    EXPECT_EQ(props.postEndYear, 1995);
    EXPECT_EQ(props.postEndMode, ForecastMode::SingleYear);
    // The forecast dialog was never opened, so the mode and years from the project pass through
    // untouched.
    EXPECT_EQ(props.postEndYears, std::vector<int>{1991});
    EXPECT_FALSE(props.preStartOn);
    EXPECT_EQ(props.precision, 2);
    EXPECT_EQ(props.multipliers[0], 0.5);
    // Months 1 and 11 were not edited and must keep the project's values, which shows that the row
    // is read as a whole.
    EXPECT_EQ(props.multipliers[1], 0.25);
    EXPECT_DOUBLE_EQ(props.multipliers[6], 0.1);
    EXPECT_EQ(props.multipliers[11], 1.5);

    // An empty precision is no rounding.
    PropertiesDlg plain(Forecast());
    plain.OkButton()->click();
    ASSERT_EQ(plain.result(), QDialog::Accepted);
    // The value -1 means no rounding only in the result. Typed into the field, it is refused, as
    // the next test shows.
    EXPECT_EQ(plain.Properties().precision, -1);
}

// Bad input keeps the dialog open with the field marked; the forecast-year
// errors are also told in a message box.
TEST_F(PropertiesDlgTest, OkRefusesBadInputAndMarksTheField) {
    // Each case spoils one field of a dialog that would otherwise be accepted. An empty message
    // means that no message box may appear. When the ending year is moved to 1995, the mark goes
    // to the post-end field rather than the field that was edited, because the rule broken is that
    // the post-end year must be later than the ending year.
    const struct {
        const char* name;
        void (*change)(PropertiesDlg&);
        const char* field;  // object name; empty: a multiplier cell
        const char* message;
        const char* problem;  // the reason shown; empty: any
    } cases[] = {
        {"pre-start not before start",
         [](PropertiesDlg& d) { d.PreStartYearEdit()->setText(QStringLiteral("1990")); }, "1030",
         "Error in preforecasting year.", "Error in preforecasting year."},
        {"post-end equal to end",
         [](PropertiesDlg& d) { d.PostEndYearEdit()->setText(QStringLiteral("1993")); }, "1029",
         "Error in postforecasting year.", "Error in postforecasting year."},
        {"end moved onto the post-end year",
         [](PropertiesDlg& d) { d.EndYearEdit()->setText(QStringLiteral("1995")); }, "1029",
         "Error in postforecasting year.", ""},
        {"start not a year", [](PropertiesDlg& d) { d.StartYearEdit()->setText("19x0"); }, "1020",
         "", "The starting year must be a year from 1801 to 9999."},
        {"start out of range", [](PropertiesDlg& d) { d.StartYearEdit()->setText("0"); }, "1020",
         "", ""},
        {"end before start", [](PropertiesDlg& d) { d.EndYearEdit()->setText("1989"); }, "1021", "",
         "The ending year must not be earlier than the starting year."},
        {"multiplier not a number",
         [](PropertiesDlg& d) { d.MultipliersGrid()->SetCellText(1, 3, QStringLiteral("two")); },
         "", "", "Each multiplier must be a number."},
        {"precision not an integer",
         [](PropertiesDlg& d) { d.PrecisionEdit()->setText(QStringLiteral("2.5")); }, "1039", "",
         ""},
        {"precision too large", [](PropertiesDlg& d) { d.PrecisionEdit()->setText("400"); }, "1039",
         "", ""},
        {"precision negative", [](PropertiesDlg& d) { d.PrecisionEdit()->setText("-1"); }, "1039",
         "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder lives for the whole test, so messages of the previous case would otherwise
        // count against this one.
        ui_.messages.clear();
        PropertiesDlg dlg(Forecast());
        dlg.show();
        // Enables the forecast fields, which start disabled, so that the spoiled values belong to
        // fields the user could really edit.
        dlg.ModifyForecastingBox()->click();
        c.change(dlg);
        dlg.OkButton()->click();
        // A result other than Accepted is not enough, because a new QDialog starts with a result
        // of 0. Still being visible is what shows that OK left the dialog open.
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        if (*c.message) {
            // Comparing the whole list also proves that the box came up exactly once.
            EXPECT_EQ(ui_.messages, std::vector<std::string>{c.message});
        } else {
            EXPECT_TRUE(ui_.messages.empty());
        }
        EXPECT_FALSE(dlg.ProblemText().isEmpty());
        if (*c.problem) {
            EXPECT_EQ(dlg.ProblemText(), QString::fromUtf8(c.problem));
        }
        // Fields are looked up by object name. The multiplier case has no such name, so it checks
        // the mark on the spoiled cell, column 3, and that its neighbour in column 2 stays
        // unmarked.
        if (*c.field) {
            auto* field = dlg.findChild<QWidget*>(QString::fromUtf8(c.field));
            ASSERT_NE(field, nullptr);
            EXPECT_TRUE(PropertiesDlg::IsMarked(field));
        } else {
            EXPECT_TRUE(dlg.IsMultiplierMarked(3));
            EXPECT_FALSE(dlg.IsMultiplierMarked(2));
        }
    }
}

TEST_F(PropertiesDlgTest, MarksClearWhenTheFieldIsFixed) {
    PropertiesDlg dlg(Forecast());
    dlg.show();
    dlg.ModifyForecastingBox()->click();
    // 1993 is the ending year itself, so the first OK must refuse it and set the mark that the
    // second OK has to clear.
    dlg.PostEndYearEdit()->setText(QStringLiteral("1993"));
    dlg.OkButton()->click();
    ASSERT_TRUE(PropertiesDlg::IsMarked(dlg.PostEndYearEdit()));
    dlg.PostEndYearEdit()->setText(QStringLiteral("1996"));
    // The same dialog is used again, so this also shows that a refused OK does not block a later
    // one. The mark and the reason are checked only after this second OK.
    dlg.OkButton()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(PropertiesDlg::IsMarked(dlg.PostEndYearEdit()));
    EXPECT_TRUE(dlg.ProblemText().isEmpty());
    EXPECT_EQ(dlg.Properties().postEndYear, 1996);
}

// The Forecast buttons offer the historical years as the dialog has them
// now; OK takes the choice back, Cancel leaves the copies as they were.
TEST_F(PropertiesDlgTest, ForecastButtonsEditTheirForecast) {
    PropertiesDlg dlg(Forecast());
    dlg.ModifyForecastingBox()->click();
    // Extends the period without pressing OK, so the five years listed below must come from the
    // edited field and not from the project, which still ends in 1993.
    dlg.EndYearEdit()->setText(QStringLiteral("1994"));
    {
        // The answerer must exist before the click, because the click does not return until the
        // modal dialog closes. The enclosing block ends it before the next one is set up.
        ModalAnswerer<ForecastDlg> answer([](ForecastDlg& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Forecast Options"));
            EXPECT_EQ(f.AverageList()->count(), 5);  // 1990 .. 1994
            EXPECT_EQ(f.AverageList()->item(4)->text(), QStringLiteral("1994"));
            EXPECT_TRUE(f.ModeButton(ForecastMode::SingleYear)->isChecked());
            EXPECT_EQ(f.GivenYearBox()->currentText(), QStringLiteral("1991"));
            f.ModeButton(ForecastMode::Cycle)->click();
            // With the list starting at 1990, indexes 1 and 3 are 1991 and 1993, giving the cycle
            // 1991, 1992, 1993 expected at the end.
            f.CycleFirstBox()->setCurrentIndex(1);
            f.CycleLastBox()->setCurrentIndex(3);
            f.OkButton()->click();
        });
        dlg.PostEndForecastButton()->click();
        EXPECT_EQ(answer.Count(), 1);
    }
    {
        ModalAnswerer<ForecastDlg> cancel([](ForecastDlg& f) {
            EXPECT_TRUE(f.ModeButton(ForecastMode::Average)->isChecked());
            // Makes a change that Cancel has to throw away; the final checks still expect Average
            // with 1990 and 1991.
            f.ModeButton(ForecastMode::None)->click();
            f.CancelButton()->click();
        });
        dlg.PreStartForecastButton()->click();
        EXPECT_EQ(cancel.Count(), 1);
    }
    // Going back to 1993 keeps the chosen cycle, since its last year is still inside the period.
    dlg.EndYearEdit()->setText(QStringLiteral("1993"));
    dlg.OkButton()->click();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Properties().postEndMode, ForecastMode::Cycle);
    EXPECT_EQ(dlg.Properties().postEndYears, (std::vector<int>{1991, 1992, 1993}));
    EXPECT_EQ(dlg.Properties().preStartMode, ForecastMode::Average);
    EXPECT_EQ(dlg.Properties().preStartYears, (std::vector<int>{1990, 1991}));
}

// A period that is not one (or is far too long to list) is marked, and no
// forecast dialog opens.
TEST_F(PropertiesDlgTest, ForecastButtonNeedsAPeriod) {
    PropertiesDlg dlg(Forecast());
    dlg.ModifyForecastingBox()->click();
    // Each number fits an int, but their distance of 4,000,000,000 exceeds the 32-bit maximum of
    // 2,147,483,647. The length check therefore has to cope with spans that plain int subtraction
    // cannot hold.
    dlg.StartYearEdit()->setText(QStringLiteral("-2000000000"));
    dlg.EndYearEdit()->setText(QStringLiteral("2000000000"));
    // If a dialog did open, this would close it, so the test would fail on the count instead of
    // waiting for input.
    ModalAnswerer<ForecastDlg> answer([](ForecastDlg& f) { f.CancelButton()->click(); });
    dlg.PostEndForecastButton()->click();
    EXPECT_EQ(answer.Count(), 0);
    EXPECT_TRUE(PropertiesDlg::IsMarked(dlg.StartYearEdit()));
}

// ---- Forecast Options

TEST(ForecastDlgTest, ShowsTheForecastAndEnablesItsControls) {
    ForecastDlg dlg(1990, 1995, ForecastMode::Average, {1991, 1993});
    for (QComboBox* box : {dlg.GivenYearBox(), dlg.CycleFirstBox(), dlg.CycleLastBox()})
        EXPECT_EQ(box->count(), 6);
    QStringList selected;
    for (QListWidgetItem* item : dlg.AverageList()->selectedItems())
        selected << item->text();
    // selectedItems promises no particular order, so the texts are sorted before they are
    // compared.
    selected.sort();
    EXPECT_EQ(selected, (QStringList{QStringLiteral("1991"), QStringLiteral("1993")}));
    EXPECT_EQ(dlg.AverageList()->selectionMode(), QAbstractItemView::ExtendedSelection);
    // The controls of the modes not in use are filled too: the given year takes the first listed
    // year, 1991, while the cycle boxes span the whole range because these years are not a cycle.
    EXPECT_EQ(dlg.GivenYearBox()->currentText(), QStringLiteral("1991"));
    EXPECT_EQ(dlg.CycleFirstBox()->currentText(), QStringLiteral("1990"));
    EXPECT_EQ(dlg.CycleLastBox()->currentText(), QStringLiteral("1995"));

    const struct {
        ForecastMode mode;
        bool list, given, cycle;
    } cases[] = {
        {ForecastMode::None, false, false, false},
        {ForecastMode::Average, true, false, false},
        {ForecastMode::SingleYear, false, true, false},
        {ForecastMode::Cycle, false, false, true},
    };
    // The modes are clicked in turn on one dialog, so each click must also disable what the
    // previous mode had enabled.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        dlg.ModeButton(c.mode)->click();
        EXPECT_EQ(dlg.AverageList()->isEnabled(), c.list);
        EXPECT_EQ(dlg.GivenYearBox()->isEnabled(), c.given);
        EXPECT_EQ(dlg.CycleFirstBox()->isEnabled(), c.cycle);
        EXPECT_EQ(dlg.CycleLastBox()->isEnabled(), c.cycle);
    }

    // Without years the first entry is the choice.
    ForecastDlg empty(1990, 1995, ForecastMode::None, {});
    EXPECT_TRUE(empty.ModeButton(ForecastMode::None)->isChecked());
    // Stops here if nothing is selected, since the next line takes the first element.
    ASSERT_EQ(empty.AverageList()->selectedItems().size(), 1);
    EXPECT_EQ(empty.AverageList()->selectedItems()[0]->text(), QStringLiteral("1990"));
    EXPECT_EQ(empty.GivenYearBox()->currentText(), QStringLiteral("1990"));

    // A cycle shows its own years again; a year outside the range falls back.
    ForecastDlg cycle(1990, 1995, ForecastMode::Cycle, {1991, 1992, 1993});
    EXPECT_EQ(cycle.CycleFirstBox()->currentText(), QStringLiteral("1991"));
    EXPECT_EQ(cycle.CycleLastBox()->currentText(), QStringLiteral("1993"));
    ForecastDlg outside(1990, 1995, ForecastMode::SingleYear, {1980});
    // 1980 is not among the entries, so the box shows the first one, 1990.
    EXPECT_EQ(outside.GivenYearBox()->currentText(), QStringLiteral("1990"));
}

TEST(ForecastDlgTest, OkBuildsTheListOfYears) {
    // The range is 1990..1995, so an index plus 1990 gives the year. Choices that yield no years,
    // such as an empty selection, are still accepted with OK and give an empty list.
    const struct {
        const char* name;
        ForecastMode mode;
        void (*choose)(ForecastDlg&);
        std::vector<int> years;
    } cases[] = {
        {"none", ForecastMode::None, [](ForecastDlg&) {}, {}},
        {"average, ascending",
         ForecastMode::Average,
         [](ForecastDlg& d) {
             d.AverageList()->clearSelection();
             // The items are picked in the order 1994, 1990, 1992 to show that the result follows
             // the calendar and not the order of selection.
             d.AverageList()->item(4)->setSelected(true);
             d.AverageList()->item(0)->setSelected(true);
             d.AverageList()->item(2)->setSelected(true);
         },
         {1990, 1992, 1994}},
        {"average of nothing",
         ForecastMode::Average,
         [](ForecastDlg& d) { d.AverageList()->clearSelection(); },
         {}},
        {"given year",
         ForecastMode::SingleYear,
         [](ForecastDlg& d) { d.GivenYearBox()->setCurrentIndex(3); },
         {1993}},
        {"cycle",
         ForecastMode::Cycle,
         [](ForecastDlg& d) {
             d.CycleFirstBox()->setCurrentIndex(1);
             d.CycleLastBox()->setCurrentIndex(3);
         },
         {1991, 1992, 1993}},
        {"cycle of one year",
         ForecastMode::Cycle,
         [](ForecastDlg& d) {
             // Both ends of a cycle are included, so the same first and last year gives one year,
             // not none.
             d.CycleFirstBox()->setCurrentIndex(2);
             d.CycleLastBox()->setCurrentIndex(2);
         },
         {1992}},
        {"cycle from a later to an earlier year",
         ForecastMode::Cycle,
         [](ForecastDlg& d) {
             // From 1995 to 1993 the range is empty; the ends are neither swapped nor wrapped
             // around.
             d.CycleFirstBox()->setCurrentIndex(5);
             d.CycleLastBox()->setCurrentIndex(3);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opens with a given year of 1995, so leftovers would show: the mode None, for example,
        // has to drop that year.
        ForecastDlg dlg(1990, 1995, ForecastMode::SingleYear, {1995});
        dlg.ModeButton(c.mode)->click();
        c.choose(dlg);
        dlg.OkButton()->click();
        ASSERT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.Mode(), c.mode);
        EXPECT_EQ(dlg.Years(), c.years);
    }
}

}  // namespace
}  // namespace quarnet::test
