// Set Properties on a document: the dialog's result reaches the project only
// on OK, as one step of the undo stack, and the windows refresh.
#include "dialogs/set_properties.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include "dialogs/forecast_dlg.h"
#include "dialogs/properties_dlg.h"
#include "document/quorrel_doc.h"
#include "document/quorrel_sheet.h"
#include "document/quorrel_view.h"
#include "pages/input_daily_page.h"
#include "shell/main_frame.h"
#include "support/app_fixture.h"
#include "support/modal_answerer.h"
#include "support/test_checks.h"

namespace quarnet::test {
namespace {

using ruvola::DisplayMode;
using ruvola::ForecastMode;
using ruvola::Project;
using ruvola::WellPumpingTD;
using ruvola::YearType;

// Reads q of the first site, which therefore has to exist. The month counts from 0, so 0 is
// January and 6 is July.
double WellQ(const Project& p, int year, int month) {
    return p.sites[0].wellRecords.GetValue(YearType::Calendar, ruvola::ValueKind::Month,
                                           WellPumpingTD::kQ, year, month);
}

class SetPropertiesTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use doc_
        // without checking it.
        ASSERT_TRUE(Start());
        doc_ = app_->NewDocument(DisplayMode::Modified);
        ASSERT_NE(doc_, nullptr);
    }

    // Runs Set Properties with `answer` acting on the dialog each time it is
    // shown; returns what Set Properties returned.
    bool Run(const std::function<void(PropertiesDlg&)>& answer, int* shown = nullptr) {
        // Has to be in place before the call below, which returns only when the dialog has closed.
        // The answer may run several times, since a refused OK leaves the dialog up.
        ModalAnswerer<PropertiesDlg> answerer(answer);
        const bool applied = SetProjectProperties(*doc_, &Frame());
        if (shown) *shown = answerer.Count();
        return applied;
    }

    // A measured period 1990..1993 with one well (q in January: year - 1980).
    void MakeMeasured() {
        const bool applied = Run([](PropertiesDlg& d) {
            d.StartYearEdit()->setText(QStringLiteral("1990"));
            d.EndYearEdit()->setText(QStringLiteral("1993"));
            d.OkButton()->click();
        });
        ASSERT_TRUE(applied);
        Project& p = doc_->GetProject();
        // Added after the period is set, because a new site takes its record years from the
        // project.
        p.AddSite("Well", "");
        // January gets 10, 11, 12 and 13 for 1990 to 1993, so a forecast value tells which year it
        // came from.
        for (int y = 1990; y <= 1993; ++y)
            p.sites[0].wellRecords.SetValueDate(YearType::Calendar, WellPumpingTD::kQ, y - 1980, y,
                                                0);
        // Setting up the period left an undo step and a modified document. Clearing both lets the
        // tests attribute later steps and changes to their own actions.
        doc_->ClearUndo();
        doc_->SetModifiedFlag(false);
    }

    CQuorrelDoc* doc_ = nullptr;
};

TEST_F(SetPropertiesTest, CancelChangesNothing) {
    QSignalSpy hints(doc_, &CQuorrelDoc::Updated);
    int shown = 0;
    EXPECT_FALSE(Run(
        [](PropertiesDlg& d) {
            d.StartYearEdit()->setText(QStringLiteral("1990"));
            d.EndYearEdit()->setText(QStringLiteral("1995"));
            d.CancelButton()->click();
        },
        &shown));
    EXPECT_EQ(shown, 1);
    // A new project has 0 for both years, so any trace of the typed period would show here.
    EXPECT_EQ(doc_->GetProject().startYear, 0);
    EXPECT_EQ(doc_->GetProject().endYear, 0);
    EXPECT_FALSE(doc_->UndoStack().canUndo());
    EXPECT_FALSE(doc_->IsModified());
    EXPECT_TRUE(hints.isEmpty());
}

TEST_F(SetPropertiesTest, NewProjectTakesItsPeriodAsOneStep) {
    QSignalSpy hints(doc_, &CQuorrelDoc::Updated);
    ASSERT_TRUE(Run([](PropertiesDlg& d) {
        EXPECT_EQ(d.StartYearEdit()->text(), QStringLiteral("0"));
        d.StartYearEdit()->setText(QStringLiteral("1990"));
        d.EndYearEdit()->setText(QStringLiteral("1995"));
        d.OkButton()->click();
    }));
    const Project& p = doc_->GetProject();
    EXPECT_EQ(p.startYear, 1990);
    // One typed period also sets the historical and the run years, and all of it has to fit into
    // the single undo step counted below.
    EXPECT_EQ(p.historicalEndYear, 1995);
    EXPECT_EQ(p.runEndYear, 1995);
    EXPECT_EQ(p.runIgnoreYear, 1995);
    EXPECT_EQ(p.timeUnits, ruvola::TimeUnits::Months);
    EXPECT_TRUE(doc_->IsModified());
    EXPECT_TRUE(HasHint(hints, UpdateHint::RefreshAll));
    EXPECT_EQ(doc_->UndoStack().count(), 1);
    EXPECT_EQ(doc_->UndoStack().undoText(), QStringLiteral("Set Properties"));

    // A new site now gets the period.
    doc_->GetProject().AddSite("Well", "");
    // The years 1990 to 1995 count inclusively, giving 6.
    EXPECT_EQ(doc_->GetProject().sites[0].wellRecords.YearCount(), 6);
}

// Bad input keeps the dialog up; nothing reaches the project before OK
// succeeds, and Cancel then leaves it as it was.
TEST_F(SetPropertiesTest, RefusedInputNeverReachesTheProject) {
    MakeMeasured();
    int shown = 0;
    EXPECT_FALSE(Run(
        [](PropertiesDlg& d) {
            // The answer runs twice. The first time nothing is marked and bad input is entered;
            // the second time the mark is there and the dialog is cancelled. Without this branch,
            // the same input would be refused again and again.
            if (PropertiesDlg::IsMarked(d.PostEndYearEdit())) {
                d.CancelButton()->click();
                return;
            }
            d.ModifyForecastingBox()->click();
            d.PostEndBox()->click();
            d.PostEndYearEdit()->setText(QStringLiteral("1993"));  // the ending year
            d.OkButton()->click();
        },
        &shown));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(ui_.messages, std::vector<std::string>{"Error in postforecasting year."});
    EXPECT_EQ(doc_->GetProject().endYear, 1993);
    EXPECT_EQ(doc_->GetProject().historicalEndYear, 1993);
    EXPECT_FALSE(doc_->IsModified());
    EXPECT_FALSE(doc_->UndoStack().canUndo());
}

// Changing only the ending year synthesizes the post-end forecast again:
// with the precision it was made with, from the years that are still
// measured, with a label that names them and a message that says so.
TEST_F(SetPropertiesTest, ANewEndingYearKeepsTheForecastsPrecisionAndNamesItsYears) {
    MakeMeasured();
    Project& p = doc_->GetProject();
    for (int y = 1990; y <= 1993; ++y)  // more decimals than the forecast keeps
        p.sites[0].wellRecords.SetValueDate(YearType::Calendar, WellPumpingTD::kQ,
                                            y - 1980 + 0.3456, y, 6);
    ASSERT_TRUE(Run([](PropertiesDlg& d) {
        d.ModifyForecastingBox()->click();
        d.PostEndBox()->click();
        d.PostEndYearEdit()->setText(QStringLiteral("1996"));
        // Nested inside the outer answer because the forecast dialog opens on top of the
        // properties dialog and needs its own answerer.
        ModalAnswerer<ForecastDlg> average([](ForecastDlg& f) {
            f.ModeButton(ForecastMode::Average)->click();
            // The list opens with its first year selected, which would otherwise join the average.
            f.AverageList()->clearSelection();
            f.AverageList()->item(2)->setSelected(true);  // 1992
            f.AverageList()->item(3)->setSelected(true);  // 1993
            f.OkButton()->click();
        });
        d.PostEndForecastButton()->click();
        d.PrecisionEdit()->setText(QStringLiteral("2"));
        d.OkButton()->click();
    }));
    ASSERT_EQ(p.synthLabel, "average of years 1992, 1993");
    // July is 12.3456 in 1992 and 13.3456 in 1993; the mean 12.8456 rounds to 12.85 with two
    // places. The tolerance is tight enough to reject the unrounded mean.
    EXPECT_NEAR(WellQ(p, 1995, 6), 12.85, 1e-5);

    ASSERT_TRUE(Run([](PropertiesDlg& d) {
        EXPECT_EQ(d.PrecisionEdit()->text(), QStringLiteral("2"));
        // 1993 stops being measured and drops out of the average, leaving 1992 alone: 12.3456
        // rounds to 12.35. The last forecast year stays 1996.
        d.EndYearEdit()->setText(QStringLiteral("1992"));
        d.OkButton()->click();
    }));
    EXPECT_EQ(p.historicalEndYear, 1992);
    EXPECT_EQ(p.endYear, 1996);
    EXPECT_EQ(p.synthLabel, "average of years 1992");
    EXPECT_NEAR(WellQ(p, 1993, 6), 12.35, 1e-5);  // now a forecast year, two places
    EXPECT_NEAR(WellQ(p, 1995, 6), 12.35, 1e-5);
    // The recorder has been collecting since the start of the test, so a single entry also shows
    // that the first run raised no message.
    EXPECT_EQ(ui_.messages, std::vector<std::string>{
                                "The post-end forecast now draws on 1992 only: 1993 is no longer "
                                "a measured year (1990 to 1992)."});
    auto* page = qobject_cast<InputDailyPage*>(doc_->Views().first()->Sheet()->InputPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->YearLabel(3)->text(),
              QStringLiteral("Post-End Year: 1996 [average of years 1992]"));
}

// Undo brings back the period, the labels and the records; redo the change.
TEST_F(SetPropertiesTest, UndoRestoresPeriodLabelsAndRecords) {
    MakeMeasured();
    doc_->GetProject().name = "/data/wells";
    ASSERT_TRUE(Run([](PropertiesDlg& d) {
        d.ModifyForecastingBox()->click();
        d.PostEndBox()->click();
        d.PostEndYearEdit()->setText(QStringLiteral("1995"));
        ModalAnswerer<ForecastDlg> single([](ForecastDlg& f) {
            f.ModeButton(ForecastMode::SingleYear)->click();
            f.GivenYearBox()->setCurrentIndex(1);  // 1991
            f.OkButton()->click();
        });
        d.PostEndForecastButton()->click();
        d.PrecisionEdit()->setText(QStringLiteral("2"));
        d.OkButton()->click();
    }));
    // This reference is used across undo and redo, so both must change the project in place and
    // not put another object in its stead.
    Project& p = doc_->GetProject();
    EXPECT_EQ(p.endYear, 1995);
    EXPECT_EQ(p.synthLabel, "repeat of year 1991");
    EXPECT_NEAR(WellQ(p, 1995, 0), 11.0, 1e-5);

    // Created only now, so the refresh hint checked below can come only from the undo.
    QSignalSpy hints(doc_, &CQuorrelDoc::Updated);
    doc_->GetProject().name = "/data/renamed";  // saved under another name since
    doc_->UndoStack().undo();
    EXPECT_EQ(p.endYear, 1993);
    EXPECT_EQ(p.runEndYear, 1993);
    EXPECT_TRUE(p.synthLabel.empty());
    EXPECT_EQ(p.synthMode, ForecastMode::None);
    EXPECT_EQ(p.sites[0].wellRecords.LastYear(), 1993);
    EXPECT_NEAR(WellQ(p, 1992, 0), 12.0, 1e-5);
    // The name is not part of the step: undo must not bring back /data/wells, which was current
    // when the properties were changed.
    EXPECT_EQ(p.name, "/data/renamed");
    // Undo returns to the state that was marked unmodified during setup, so the flag clears again,
    // and redo sets it once more.
    EXPECT_FALSE(doc_->IsModified());
    EXPECT_TRUE(HasHint(hints, UpdateHint::RefreshAll));

    doc_->UndoStack().redo();
    EXPECT_EQ(p.endYear, 1995);
    EXPECT_EQ(p.synthLabel, "repeat of year 1991");
    EXPECT_NEAR(WellQ(p, 1995, 0), 11.0, 1e-5);
    EXPECT_TRUE(doc_->IsModified());
}

}  // namespace
}  // namespace quarnet::test
