// The Modified-mode input page: the wells table, the records of the selected
// site, the run period and the buttons, on projects opened from real files.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "common/well_units.h"
#include "dialogs/custom_output_dlg.h"
#include "dialogs/delete_items_dlg.h"
#include "grid/table_data_class.h"
#include "pages/input_page_fixture.h"
#include "pages/wells_table.h"
#include "shell/message_box_ui.h"
#include "support/buttons_in_reach.h"
#include "support/modal_answerer.h"

namespace quarnet::test {
namespace {

using ruvola::BoundaryCondition;
using ruvola::PumpingType;
using ruvola::Site;
using ruvola::TimeUnits;
using ruvola::YearType;
using W = WellsColumns;

// The well units are the program's; every test starts from Ac-Ft.
class InputDailyPageTest : public InputPageTest {
  protected:
    void SetUp() override {
        InputPageTest::SetUp();
        ruvola::SetWellUnits(static_cast<int>(ruvola::WellUnit::AcFt));
    }
    void TearDown() override {
        ruvola::SetWellUnits(static_cast<int>(ruvola::WellUnit::AcFt));
        InputPageTest::TearDown();
    }
};

TEST_F(InputDailyPageTest, ShowsThePeriodTheSitesAndTheFirstSitesVolumes) {
    ruvola::Project project = SmallProject(3);
    project.viewYearMode = YearType::Irrigation;
    project.sites[1].pumpingRecords.SetValueDate(YearType::Irrigation,
                                                 ruvola::PumpingRecTD::kVolume, 12.5, 1, 0);
    InputDailyPage* page = Open(project);
    ASSERT_NE(page, nullptr);

    // Start years of a water year type show the year the first one ends in.
    EXPECT_EQ(page->YearLabel(0)->text(), "Start Year: 2002");
    EXPECT_EQ(page->YearLabel(1)->text(), "End Year: 2001");
    EXPECT_EQ(page->YearLabel(2)->text(), "Pre-Start Year: 2001 [average of 2001]");
    EXPECT_EQ(page->YearLabel(3)->text(), "Post-End Year: 2002 [average of 2001]");
    EXPECT_TRUE(page->YearLabel(0)->font().bold());

    GridWidget& wells = *page->WellsTable();
    EXPECT_EQ(wells.RowCount(), 4);
    EXPECT_EQ(wells.ColumnCount(), 20);
    EXPECT_EQ(wells.CellText(0, W::kType), "Type             ");
    EXPECT_EQ(wells.CellText(0, W::kSdf), "SDF");
    EXPECT_EQ(wells.CellText(0, W::kLambda), "Streambed Conductance (ft/day)");
    EXPECT_EQ(wells.CellText(0, 15), "Stream Width (Feet)");
    EXPECT_EQ(wells.CellText(0, 16), "Show in Output");
    EXPECT_EQ(wells.CellText(2, W::kName), "S1");
    EXPECT_EQ(wells.CellText(2, W::kDescription), "site 1");
    EXPECT_EQ(wells.CellText(2, W::kType), "Irrigation");
    EXPECT_EQ(wells.CellText(2, W::kBoundary), "Infinite Aquifer");
    EXPECT_EQ(wells.CellText(2, W::kX), "1001");
    EXPECT_EQ(wells.CellText(2, W::kT), "50000");
    EXPECT_EQ(wells.CellTypeAt(2, 16), CellType::Check);
    EXPECT_TRUE(wells.IsChecked(2, 16));
    EXPECT_EQ(wells.DropDownOptions(2, W::kType), SiteTypeNames());

    EXPECT_EQ(page->SelectedSite(), 0);
    EXPECT_EQ(page->RecordKind(), 0);
    EXPECT_EQ(page->RecordsTitleText(), "Consumptive Use for S0 (acre-feet)");
    // The records table runs over the displayed years, a row each (monthly).
    const GridWidget& records = *page->RecordsTable();
    EXPECT_EQ(records.RowCount(), 3);  // heading, 2001, 2002
    EXPECT_EQ(records.CellText(1, 0), "2001");
    EXPECT_EQ(records.CellText(0, 1), "Nov");

    page->SelectSite(1);
    EXPECT_EQ(page->RecordsTable()->CellText(1, 1), "12.5");  // Nov 2000, of water year 2001
    EXPECT_EQ(page->RecordsTitleText(), "Consumptive Use for S1 (acre-feet)");
}

TEST_F(InputDailyPageTest, TwoOutputColumnsMakeTwentyOneColumns) {
    ruvola::Project project = SmallProject(1);
    project.customOutputs.Resize(2);
    project.customOutputs.SetLabel(1, "North");
    project.sites[0].showInOutput = {false, true};
    project.sites[0].useStreamSegment = true;
    project.sites[0].segmentStart = -250;
    project.sites[0].segmentEnd = 1.5e6;
    InputDailyPage* page = Open(project);
    const GridWidget& wells = *page->WellsTable();
    ASSERT_EQ(wells.ColumnCount(), 21);
    EXPECT_EQ(wells.CellText(0, 17), "North");
    EXPECT_EQ(wells.CellText(0, 18), "Use Partial Stream");
    EXPECT_EQ(wells.CellText(0, 19), "Left limit of stream segment");
    EXPECT_EQ(wells.CellText(0, 20), "Right limit of stream segment");
    EXPECT_FALSE(wells.IsChecked(1, 16));
    EXPECT_TRUE(wells.IsChecked(1, 17));
    EXPECT_EQ(wells.CellTypeAt(1, 18), CellType::Check);
    EXPECT_TRUE(wells.IsChecked(1, 18));
    EXPECT_EQ(wells.CellText(1, 19), "-250");
    EXPECT_EQ(wells.CellText(1, 20), "1.5e+06");
}

// Colours by boundary condition (the twelve parameter columns), the
// segment's limits by the partial-stream flag (grey whatever it is for the
// streambed and aquitard conditions, which take the whole stream), and the
// alluvial warning.
TEST_F(InputDailyPageTest, ParameterColoursFollowTheBoundaryCondition) {
    struct Case {
        BoundaryCondition condition;
        double X, W;
        bool segment;
        // W B T S X SDF, lambda K' B' B'' sigma w, z1 z2: white, grey or
        // the warning colour.
        const char* colours;
    };
    const Case cases[] = {
        {BoundaryCondition::InfiniteAquifer, 10, 0, false, "ggwwwg gggggg gg"},
        {BoundaryCondition::AlluvialAquifer, 400, 400, true, "wgwwwg gggggg ww"},
        {BoundaryCondition::AlluvialAquifer, 500, 400, false, "xgwwxg gggggg gg"},
        {BoundaryCondition::NoFlow, 500, 400, false, "gwwwwg gggggg gg"},
        {BoundaryCondition::EffectiveSdf, 10, 0, false, "gggggw gggggg gg"},
        {BoundaryCondition::Urf, 10, 0, true, "gggggg gggggg ww"},
        {BoundaryCondition::StreambedResistance, 10, 0, true, "ggwwwg wggggg gg"},
        {BoundaryCondition::LeakyAquitard, 10, 0, true, "ggwwwg gwwwww gg"},
    };
    ruvola::Project project = SmallProject(static_cast<int>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        Site& s = project.sites[i];
        s.boundaryCondition = cases[i].condition;
        s.distanceToStream = cases[i].X;
        s.distanceToParallelBoundary = cases[i].W;
        s.useStreamSegment = cases[i].segment;
    }
    InputDailyPage* page = Open(project);
    const GridWidget& wells = *page->WellsTable();
    const int cols[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString colours = QString::fromLatin1(cases[i].colours).remove(' ');
        ASSERT_EQ(colours.size(), std::ssize(cols));
        for (size_t k = 0; k < std::size(cols); ++k) {
            const QChar c = colours[static_cast<qsizetype>(k)];
            const QColor expected = c == 'w' ? kCellWhite : c == 'g' ? kCellGrey : kCellWarning;
            EXPECT_EQ(wells.CellColour(static_cast<int>(i) + 1, cols[k]), expected)
                << "site " << i << " column " << cols[k];
        }
    }
}

TEST_F(InputDailyPageTest, ChangingTheBoundaryConditionRecoloursTheRow) {
    InputDailyPage* page = Open(SmallProject(2));
    GridWidget& wells = *page->WellsTable();
    Type(wells, 2, W::kBoundary, "Effective SDF");
    EXPECT_EQ(P().sites[1].boundaryCondition, BoundaryCondition::EffectiveSdf);
    for (int c = W::kW; c <= W::kX; ++c)
        EXPECT_EQ(wells.CellColour(2, c), kCellGrey) << c;
    EXPECT_EQ(wells.CellColour(2, W::kSdf), kCellWhite);
    EXPECT_EQ(wells.CellColour(1, W::kT), kCellWhite);  // the other row stays
}

// What a wells cell becomes for the text typed into it: a whole number is
// shown in "%g"; anything else, and a value the site's condition cannot use,
// leaves the cell and the site as they were (wells_grid_test has the rules);
// an unknown list entry falls back to the first.
TEST_F(InputDailyPageTest, EveryWellsColumnTakesItsTextByItsRule) {
    struct Case {
        int col;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {W::kT, "12abc", "50000"},
        {W::kS, "0.25000", "0.25"},
        {W::kX, "1234567", "1.23457e+06"},
        {W::kW, "abc", "0"},
        {W::kB, "  -7.5e2 ", "-750"},  // not used by the condition: kept as typed
        {W::kSdf, "inf", "0"},
        {W::kSdf, "1e999", "0"},
        {W::kSdf, "nan", "0"},
        {W::kBoundary, "No Flow", "No Flow"},
        {W::kBoundary, "Flow", "Infinite Aquifer"},
        {W::kType, "Pond", "Irrigation"},
        {W::kDescription, "East\tbank", "East bank"},
    };
    InputDailyPage* page = Open(SmallProject(1));
    GridWidget& wells = *page->WellsTable();
    for (const Case& c : cases) {
        Type(wells, 1, c.col, QString::fromLatin1(c.text));
        EXPECT_EQ(wells.CellText(1, c.col), QString::fromLatin1(c.shown)) << c.text;
    }
    const Site& s = P().sites[0];
    EXPECT_EQ(s.transmissivity, 50000);
    EXPECT_EQ(s.specificYield, 0.25);
    EXPECT_EQ(s.distanceToStream, 1234567);
    EXPECT_EQ(s.distanceToPerpendicularBoundary, -750);
    EXPECT_EQ(s.effectiveSdf, 0);  // the refused numbers left it at 0
    EXPECT_EQ(s.boundaryCondition, BoundaryCondition::InfiniteAquifer);
    EXPECT_EQ(s.pumpingType, PumpingType::Irrigation);

    // A name edit selects the row's site; the records title follows.
    page->SelectSite(0);
    Type(wells, 1, W::kName, "North Well");
    EXPECT_EQ(P().sites[0].name, "North Well");
    EXPECT_EQ(page->RecordsTitleText(), "Consumptive Use for North Well (acre-feet)");
}

TEST_F(InputDailyPageTest, SelectingAnotherRowResetsTheRecordKind) {
    InputDailyPage* page = Open(SmallProject(3));
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    page->KindButton(2)->click();
    EXPECT_EQ(page->RecordKind(), 2);
    EXPECT_EQ(page->RecordsTitleText(), "App Eff for S0 ");
    Click(*page->WellsTable(), 3, W::kDescription);
    EXPECT_EQ(page->SelectedSite(), 2);
    EXPECT_EQ(page->RecordKind(), 0);
    EXPECT_TRUE(page->KindButton(0)->isChecked());
    EXPECT_EQ(page->RecordsTitleText(), "Consumptive Use for S2 (acre-feet)");
    // A click stores the table's column widths for the project's display file.
    EXPECT_EQ(doc_->Settings().wellColumnWidths.size(), 20u);
}

TEST_F(InputDailyPageTest, ARechargeSiteShowsSevenKindsAndTheStorageBox) {
    InputDailyPage* page = Open(SmallProject(1));
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    // A well pumping in Ac-Ft has no Days On; the units show only with Q.
    EXPECT_TRUE(page->KindButton(2)->isVisible());
    EXPECT_FALSE(page->KindButton(3)->isVisible());
    EXPECT_FALSE(page->UnitsBox()->isVisible());
    page->SetRecordKind(1);
    EXPECT_TRUE(page->UnitsBox()->isVisible());
    EXPECT_EQ(page->RecordsTitleText(), "Q for S0 (Ac-Ft)");

    Paste(*page->WellsTable(), {1, W::kType, 1, W::kType}, "Recharge");
    EXPECT_EQ(P().sites[0].pumpingType, PumpingType::Recharge);
    EXPECT_EQ(page->RecordKind(), 0);
    EXPECT_EQ(page->KindBox()->title(), "Recharge Record Calculation Data");
    const char* captions[] = {"Recharge", "Inflows",   "Outflows", "EOM Storage",
                              "Acres",    "Pond Evap", "Days Evap"};
    for (int k = 0; k < 7; ++k) {
        EXPECT_TRUE(page->KindButton(k)->isVisible()) << k;
        EXPECT_EQ(page->KindButton(k)->text(), captions[k]);
    }
    EXPECT_TRUE(page->EomStorageEdit()->isVisible());
    EXPECT_FALSE(page->UnitsBox()->isVisible());
    page->SetRecordKind(3);
    EXPECT_EQ(page->RecordsTitleText(), "EOM storage for S0 ");
    // The recharge records take the period of the pumping records.
    EXPECT_EQ(P().sites[0].rechargeRecords.FirstYear(), 2000);
    EXPECT_EQ(P().sites[0].rechargeRecords.YearCount(), 3);
}

// In a 990 x 684 main window (nine tenths of a 1100 x 760 screen, or a
// normal one at twice the scale) long forecast texts give up their line
// before the buttons leave the window: the wells buttons, the seven kinds of
// a recharge site and the run period's check box stay in reach.
TEST_F(InputDailyPageTest, ButtonsStayInASmallWindow) {
    ruvola::Project project = SmallProject(2);
    project.presynthLabel = "average of years 2001, 2002, 2003, 2004, 2005, 2006, 2007";
    project.synthLabel = "average of years 2016, 2017, 2018, 2019, 2020";
    project.sites[1].pumpingType = PumpingType::Recharge;
    InputDailyPage* page = Open(project);
    ASSERT_NE(page, nullptr);
    for (int site : {0, 1}) {
        SCOPED_TRACE(site);
        page->SelectSite(site);
        ExpectButtonsInReach(Frame(), *page, QSize(990, 684));
    }
    EXPECT_TRUE(page->KindButton(6)->isVisible());
}

// Which records table layout each kind gets, daily project.
TEST_F(InputDailyPageTest, DailyProjectShowsDailyRecordsByDayAndMonthlyOnesByMonth) {
    ruvola::Project project = SmallProject(1, TimeUnits::Days);
    InputDailyPage* page = Open(project);
    ruvola::SetWellUnits(static_cast<int>(ruvola::WellUnit::Cfs));
    const int expected[] = {TableDataClass::kDaily, TableDataClass::kDaily,
                            TableDataClass::kMonthly, TableDataClass::kDaily};
    for (int k = 0; k < 4; ++k) {
        page->SetRecordKind(k);
        EXPECT_EQ(page->RecordsAdapter().TimeMode(), expected[k]) << k;
    }
    EXPECT_EQ(page->RecordsTable()->RowCount(), 3 * 12 + 1);
    EXPECT_EQ(page->RecordsTable()->CellText(2, 0), "Feb/2000");
}

// A record of a kind other than the volume writes the consumptive use back
// as the volume the model runs on (monthly project, CFS well).
TEST_F(InputDailyPageTest, AQEditUpdatesThePumpingVolumeOfItsMonth) {
    ruvola::Project project = SmallProject(1);
    ruvola::WellPumpingTD& w = project.sites[0].wellRecords;
    w.FillYears(ruvola::WellPumpingTD::kAppEfficiency, 0.5);
    w.FillYears(ruvola::WellPumpingTD::kIsOn, 10);
    InputDailyPage* page = Open(project);
    ruvola::SetWellUnits(static_cast<int>(ruvola::WellUnit::Cfs));
    page->SetRecordKind(1);
    GridWidget& records = *page->RecordsTable();
    Type(records, 2, 3, "2.00");  // March 2001
    EXPECT_EQ(records.CellText(2, 3), "2");
    const Site& s = P().sites[0];
    const double use = s.wellRecords.GetValue(YearType::Calendar, ruvola::ValueKind::Month,
                                              ruvola::WellPumpingTD::kConsumptiveUse, 1, 2);
    EXPECT_NEAR(use, 31 * 1.9835 * 0.5 * 2 * 10, 1e-9);
    EXPECT_NEAR(s.pumpingRecords.GetValue(YearType::Calendar, ruvola::ValueKind::Month,
                                          ruvola::PumpingRecTD::kVolume, 1, 2),
                use, use * 1e-6);
    // The month before is untouched.
    EXPECT_EQ(s.pumpingRecords.GetValue(YearType::Calendar, ruvola::ValueKind::Month,
                                        ruvola::PumpingRecTD::kVolume, 1, 1),
              0);
}

// A month's efficiency in a daily project reaches every day of the month.
TEST_F(InputDailyPageTest, AMonthlyRecordOfADailyProjectUpdatesEveryDayOfItsMonth) {
    ruvola::Project project = SmallProject(1, TimeUnits::Days);
    project.sites[0].wellRecords.FillYears(ruvola::WellPumpingTD::kQ, 4.0);  // Ac-Ft a day
    InputDailyPage* page = Open(project);
    page->SetRecordKind(2);                    // App Eff, by month
    Type(*page->RecordsTable(), 2, 2, "0.5");  // February 2001
    const ruvola::PumpingRecTD& pumping = P().sites[0].pumpingRecords;
    const auto day = [&](int m, int d) {
        return pumping.GetValue(YearType::Calendar, ruvola::ValueKind::Day,
                                ruvola::PumpingRecTD::kVolume, 1, m, d);
    };
    for (int d = 0; d < 28; ++d)
        EXPECT_NEAR(day(1, d), 2.0, 1e-5) << d;
    EXPECT_EQ(day(0, 30), 0.0);
    EXPECT_EQ(day(2, 0), 0.0);
}

// Storage at the end of a month is where the next month's balance starts.
TEST_F(InputDailyPageTest, AStorageEditUpdatesItsMonthAndTheNext) {
    ruvola::Project project = SmallProject(1);
    Site& s = project.sites[0];
    s.SetPumpingType(PumpingType::Recharge);
    s.rechargeRecords.FillYears(ruvola::RechargeTD::kInflows, 10.0);
    InputDailyPage* page = Open(project);
    page->SetRecordKind(3);
    Type(*page->RecordsTable(), 2, 4, "4");  // end of April 2001
    const auto volume = [&](int m) {
        return P().sites[0].pumpingRecords.GetValue(YearType::Calendar, ruvola::ValueKind::Month,
                                                    ruvola::PumpingRecTD::kVolume, 1, m);
    };
    EXPECT_NEAR(volume(3), 6.0, 1e-5);   // 10 in, 4 kept
    EXPECT_NEAR(volume(4), 14.0, 1e-5);  // 10 in, the 4 kept come out
    EXPECT_EQ(volume(5), 0.0);           // not reached
}

// Nothing is checked before the fourth digit; a year before the period is
// refused with a message; the period's first year is accepted.
TEST_F(InputDailyPageTest, RunEndYearIsCheckedOnlyWithFourDigits) {
    InputDailyPage* page = Open(SmallProject(2));
    QLineEdit& end = *page->RunEndYear();
    end.clear();
    QTest::keyClicks(&end, "19");
    EXPECT_TRUE(ui_.messages.empty());
    QTest::keyClicks(&end, "95");
    EXPECT_EQ(ui_.messages, std::vector<std::string>{"End year must be greater than start year."});
    EXPECT_EQ(P().runEndYear, 2002);
    EXPECT_FALSE(doc_->IsModified());

    end.clear();
    QTest::keyClicks(&end, "2000");
    EXPECT_EQ(P().runEndYear, 2000);
    EXPECT_TRUE(doc_->IsModified());
    // Every site's results now cover the run window.
    EXPECT_EQ(P().sites[1].output.FirstYear(), 2000);
    EXPECT_EQ(P().sites[1].output.YearCount(), 1);

    // A window longer than a project file can hold is refused.
    end.clear();
    QTest::keyClicks(&end, "3999");
    EXPECT_EQ(ui_.messages.back(), "The run period cannot span more than 1000 years.");
    EXPECT_EQ(P().runEndYear, 2000);
}

TEST_F(InputDailyPageTest, IgnoreDateControlsSetTheFlag) {
    InputDailyPage* page = Open(SmallProject(1));
    EXPECT_FALSE(page->IgnoreCheck()->isChecked());
    QLineEdit& year = *page->IgnoreYear();
    year.clear();
    QTest::keyClicks(&year, "1999");
    EXPECT_EQ(ui_.messages.back(), "Ignore year must be greater than start year.");
    EXPECT_FALSE(P().useRunIgnoreYear);
    year.clear();
    QTest::keyClicks(&year, "2001");
    EXPECT_EQ(P().runIgnoreYear, 2001);
    EXPECT_TRUE(P().useRunIgnoreYear);
    EXPECT_TRUE(page->IgnoreCheck()->isChecked());
    page->IgnoreCheck()->click();
    EXPECT_FALSE(P().useRunIgnoreYear);
    page->RunStartYear()->activated(1);
    EXPECT_EQ(P().runStartYear, 2001);
    page->RunStartMonth()->activated(3);
    EXPECT_EQ(P().runStartMonth, 3);
}

TEST_F(InputDailyPageTest, DeletingSitesOneAndThreeOfFiveKeepsTheRestInOrder) {
    InputDailyPage* page = Open(SmallProject(5));
    page->SelectSite(3);
    ModalAnswerer<DeleteItemsDlg> answer([](DeleteItemsDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Choose Items to Delete");
        EXPECT_GE(dialog.width(), TitleBarWidth(dialog.windowTitle()));
        EXPECT_EQ(dialog.List()->count(), 5);
        // The site the page shows is chosen already.
        EXPECT_EQ(dialog.ChosenIndices(), std::vector<int>{3});
        dialog.List()->item(1)->setSelected(true);
        dialog.List()->item(3)->setSelected(true);
        EXPECT_EQ(dialog.ChosenIndices(), (std::vector<int>{3, 1}));
        dialog.accept();
    });
    page->DeleteWells();
    ASSERT_EQ(answer.Count(), 1);
    ASSERT_EQ(P().sites.size(), 3u);
    EXPECT_EQ(P().sites[0].name, "S0");
    EXPECT_EQ(P().sites[1].name, "S2");
    EXPECT_EQ(P().sites[2].name, "S4");
    EXPECT_EQ(page->WellsTable()->RowCount(), 4);
    EXPECT_EQ(page->SelectedSite(), 0);
}

TEST_F(InputDailyPageTest, DeleteCancelledChangesNothing) {
    InputDailyPage* page = Open(SmallProject(2));
    ModalAnswerer<DeleteItemsDlg> answer([](DeleteItemsDlg& dialog) {
        dialog.List()->item(0)->setSelected(true);
        dialog.reject();
    });
    page->DeleteWells();
    EXPECT_EQ(P().sites.size(), 2u);
    EXPECT_FALSE(doc_->IsModified());
}

TEST_F(InputDailyPageTest, NewWellAppendsADefaultSiteOverThePeriod) {
    InputDailyPage* page = Open(SmallProject(1));
    page->NewWell();
    ASSERT_EQ(P().sites.size(), 2u);
    const Site& s = P().sites[1];
    EXPECT_EQ(s.name, "<new site>");
    EXPECT_EQ(s.pumpingRecords.FirstYear(), 2000);
    EXPECT_EQ(s.showInOutput, std::vector<bool>{true});
    EXPECT_EQ(page->WellsTable()->CellText(2, W::kName), "<new site>");
    EXPECT_TRUE(doc_->IsModified());
    // The new site is selected, its name ready to be typed over.
    EXPECT_EQ(page->SelectedSite(), 1);
    EXPECT_EQ(page->RecordsTitleText(), "Consumptive Use for <new site> (acre-feet)");
    EXPECT_EQ(page->WellsTable()->FocusCell().row, 2);
    EXPECT_EQ(page->WellsTable()->FocusCell().col, W::kName);
    EXPECT_EQ(page->WellsTable()->SelectedRange().minRow, 2);
}

TEST_F(InputDailyPageTest, CustomOutputColumnsResizeEveryFlagListAndTheTable) {
    InputDailyPage* page = Open(SmallProject(2));
    ModalAnswerer<CustomOutputDlg> answer([](CustomOutputDlg& dialog) {
        dialog.CountEdit()->setText("3");
        dialog.SetButton()->click();
        dialog.Table()->SetCellText(3, 0, "South");
        dialog.Table()->SetChecked(3, 2, true);
        dialog.accept();
    });
    page->SetCustomOutput();
    ASSERT_EQ(P().customOutputs.Count(), 3);
    EXPECT_EQ(P().customOutputs.Label(2), "South");
    EXPECT_TRUE(P().customOutputs.IsActive(2));
    EXPECT_FALSE(P().customOutputs.IsActive(1));
    for (const Site& s : P().sites)
        EXPECT_EQ(s.showInOutput, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(page->WellsTable()->ColumnCount(), 22);
    EXPECT_EQ(page->WellsTable()->CellText(0, 18), "South");

    doc_->UndoStack().undo();
    EXPECT_EQ(P().customOutputs.Count(), 1);
    EXPECT_EQ(P().sites[0].showInOutput, std::vector<bool>{true});
    EXPECT_EQ(page->WellsTable()->ColumnCount(), 20);
}

TEST_F(InputDailyPageTest, CheckBoxClicksSetTheSitesFlags) {
    InputDailyPage* page = Open(SmallProject(2));
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    GridWidget& wells = *page->WellsTable();
    Click(wells, 2, 17);  // Use Partial Stream of site 1
    EXPECT_TRUE(P().sites[1].useStreamSegment);
    EXPECT_EQ(wells.CellColour(2, 18), kCellWhite);
    Click(wells, 1, 16);  // Show in Output of site 0
    EXPECT_FALSE(P().sites[0].showInOutput[0]);
    EXPECT_EQ(doc_->UndoStack().count(), 2);
    EXPECT_EQ(doc_->UndoStack().undoText(), "Edit Show in Output");
}

// A table rebuilt after an edit (or a save) leaves the user where they were.
TEST_F(InputDailyPageTest, TablesKeepTheUsersPlaceWhenShownAgain) {
    InputDailyPage* page = Open(SmallProject(60, TimeUnits::Days));
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    GridWidget& wells = *page->WellsTable();
    wells.scrollToBottom();
    QCoreApplication::processEvents();
    const int down = wells.verticalScrollBar()->value();
    ASSERT_GT(down, 0);
    Type(wells, 55, W::kT, "1234");
    QCoreApplication::processEvents();
    EXPECT_EQ(wells.verticalScrollBar()->value(), down);
    EXPECT_EQ(wells.FocusCell(), (CellPos{55, W::kT}));

    GridWidget& records = *page->RecordsTable();
    records.scrollToBottom();
    QCoreApplication::processEvents();
    const int recordsDown = records.verticalScrollBar()->value();
    ASSERT_GT(recordsDown, 0);
    doc_->UpdateAllViews(UpdateHint::CommitInput);  // as a save does
    QCoreApplication::processEvents();
    EXPECT_EQ(records.verticalScrollBar()->value(), recordsDown);
}

// A new project has no period: its page asks for the properties as soon
// as it is first shown, once.
TEST_F(InputDailyPageTest, ANewProjectAsksForItsPropertiesOnFirstDisplay) {
    CQuorrelDoc* doc = app_->NewDocument(ruvola::DisplayMode::Modified);
    ASSERT_NE(doc, nullptr);
    ProcessEvents();
    EXPECT_EQ(newProjectPrompts_, 1);
    ASSERT_NE(Open(SmallProject(1)), nullptr);
    EXPECT_EQ(newProjectPrompts_, 1);  // a project with a period does not ask
}

TEST_F(InputDailyPageTest, SetUrfsNeedsASelectedSite) {
    InputDailyPage* page = Open(SmallProject(0));
    EXPECT_EQ(page->SelectedSite(), -1);
    page->SetUrfs();  // nothing to open: returns at once
    EXPECT_EQ(page->RecordsTitleText(), "Table of pumping records");
    EXPECT_EQ(page->RecordsTable()->RowCount(), 1);
}

}  // namespace
}  // namespace quarnet::test
