// The wells tables of both input pages, through what they share: a number
// cell takes a whole number only, and a parameter the site's boundary
// condition uses only a value the physics can take (the streambed and
// aquitard parameters among them). A refused value leaves the cell and the
// site as they were, puts nothing on the undo stack and says why in the
// status bar; a grey cell takes any number and says that it is kept. The
// records tables follow the same rules for their own values.
#include <gtest/gtest.h>
#include <QInputDialog>
#include <QStatusBar>
#include <functional>
#include <optional>
#include <tuple>

#include "grid/number_text.h"
#include "pages/input_page.h"
#include "pages/input_page_fixture.h"
#include "pages/schedule_project_fixture.h"
#include "pages/schedule_wells_table.h"
#include "pages/wells_table.h"
#include "project/site_checks.h"
#include "shell/main_frame.h"
#include "support/modal_answerer.h"
#include "timeseries/unit_constants.h"

namespace quarnet::test {
namespace {

using ruvola::BoundaryCondition;
using ruvola::PumpingType;
using ruvola::Site;
using ruvola::SiteParameter;

class WellsGridTest : public InputPageTest {
  protected:
    // The Original-mode page of `project`.
    InputPage* OpenOriginal(ruvola::Project project) {
        const QString path = QDir(dir_.path()).filePath(QStringLiteral("o.dsi"));
        EXPECT_EQ(ruvola::WriteProject(project, QFile::encodeName(path).toStdString()), "");
        doc_ = app_->OpenDocumentFile(path);
        EXPECT_NE(doc_, nullptr);
        ProcessEvents();
        return qobject_cast<InputPage*>(Frame().ActiveView()->Sheet()->InputPage());
    }

    std::string Status() { return Frame().statusBar()->currentMessage().toStdString(); }
    int Steps() const { return doc_->UndoStack().count(); }
};

// One cell typed over. `parameter` names the column; a null one is the
// left limit of the stream segment. A refused value (`stored` empty) leaves
// the value as it was, and the status bar says "Refused: REASON. The cell
// keeps VALUE."; a value taken may come with a remark.
struct CellCase {
    const char* name;
    BoundaryCondition condition;
    std::optional<SiteParameter> parameter;
    const char* typed;
    std::optional<double> stored;
    const char* status;  // the reason of a refusal, or the remark
};

// Every site starts with T 50000, S 0.2, X 1000 + its index, the rest 0, and
// no partial stream.
const CellCase kCellCases[] = {
    {"a whole number", BoundaryCondition::InfiniteAquifer, SiteParameter::T, " 85000 ", 85000, ""},
    {"an exponent", BoundaryCondition::InfiniteAquifer, SiteParameter::X, "1.5e3", 1500, ""},
    {"text",
     BoundaryCondition::InfiniteAquifer,
     SiteParameter::T,
     "abc",
     {},
     "\"abc\" is not a number"},
    {"a number with text after it",
     BoundaryCondition::InfiniteAquifer,
     SiteParameter::T,
     "12abc",
     {},
     "\"12abc\" is not a number"},
    {"a decimal comma",
     BoundaryCondition::InfiniteAquifer,
     SiteParameter::X,
     "12,5",
     {},
     "\"12,5\" is not a number: decimals take a point (12.5)"},
    {"beyond a double",
     BoundaryCondition::InfiniteAquifer,
     SiteParameter::X,
     "1e400",
     {},
     "1e400 is too large for a number"},
    {"a negative transmissivity",
     BoundaryCondition::InfiniteAquifer,
     SiteParameter::T,
     "-140000",
     {},
     "transmissivity (T) must be greater than 0, not -140000"},
    {"a transmissivity of 0",
     BoundaryCondition::NoFlow,
     SiteParameter::T,
     "0",
     {},
     "transmissivity (T) must be greater than 0, not 0"},
    {"a specific yield above 1",
     BoundaryCondition::AlluvialAquifer,
     SiteParameter::S,
     "1.5",
     {},
     "specific yield (S) must be greater than 0 and at most 1, not 1.5"},
    {"a negative W the condition uses",
     BoundaryCondition::AlluvialAquifer,
     SiteParameter::W,
     "-5000",
     {},
     "distance from the stream to the boundary (W) must be greater than 0, not -5000"},
    {"a negative W in a grey cell", BoundaryCondition::InfiniteAquifer, SiteParameter::W, "-5000",
     -5000,
     "Infinite Aquifer does not use the distance from the stream to the boundary (W); -5000 is "
     "kept for a later change of condition."},
    {"a 0 in a grey cell", BoundaryCondition::EffectiveSdf, SiteParameter::T, "0", 0,
     "Effective SDF does not use the transmissivity (T); 0 is kept for a later change of "
     "condition."},
    {"a segment limit with the partial stream off", BoundaryCondition::InfiniteAquifer,
     std::nullopt, "-300", -300,
     "The partial stream is off, so the segment's limits are not used; -300 is kept for when it "
     "is on."},
    {"a streambed conductance", BoundaryCondition::StreambedResistance, SiteParameter::Lambda,
     "2.5", 2.5, ""},
    {"a negative streambed conductance",
     BoundaryCondition::StreambedResistance,
     SiteParameter::Lambda,
     "-2",
     {},
     "streambed conductance (lambda) must be greater than 0, not -2"},
    {"an aquitard sigma above 1",
     BoundaryCondition::LeakyAquitard,
     SiteParameter::Sigma,
     "1.2",
     {},
     "aquitard specific yield (sigma) must be greater than 0 and at most 1, not 1.2"},
    {"a negative stream width",
     BoundaryCondition::LeakyAquitard,
     SiteParameter::StreamWidth,
     "-30",
     {},
     "stream width (w) must be greater than 0, not -30"},
    {"an aquitard thickness", BoundaryCondition::LeakyAquitard, SiteParameter::BPrime, "20", 20,
     ""},
    // The aquitard's conductance comes from K' w / B'': its own cell is grey.
    {"a conductance in an aquitard's grey cell", BoundaryCondition::LeakyAquitard,
     SiteParameter::Lambda, "-1", -1,
     "Leaky Aquitard does not use the streambed conductance (lambda); -1 is kept for a later "
     "change of condition."},
    {"an aquitard K' in a grey cell", BoundaryCondition::StreambedResistance, SiteParameter::KPrime,
     "-0.5", -0.5,
     "Streambed Resistance does not use the aquitard vertical hydraulic conductivity (K'); -0.5 "
     "is kept for a later change of condition."},
    {"a segment limit of a streambed site", BoundaryCondition::StreambedResistance, std::nullopt,
     "-300", -300,
     "Streambed Resistance takes the whole stream, so the segment's limits are not used; -300 is "
     "kept for a later change of condition."},
};

// Sites as the cases want them, one per case, in the cases' order.
template <class Project>
Project WithCaseSites(Project project) {
    for (size_t i = 0; i < std::size(kCellCases); ++i) {
        Site& s = project.sites.at(i);
        s.boundaryCondition = kCellCases[i].condition;
        s.distanceToParallelBoundary = 0;
    }
    return project;
}

double CellValue(const Site& site, const CellCase& c) {
    return c.parameter ? site.*ruvola::SiteParameterField(*c.parameter) : site.segmentStart;
}

TEST_F(WellsGridTest, CellsOfBothPagesRefuseWhatASiteCannotTake) {
    const int n = static_cast<int>(std::size(kCellCases));
    struct Page {
        const char* name;
        std::function<GridWidget*()> open;
        std::function<int(const CellCase&)> column;
    };
    const Page pages[] = {
        {"Modified", [&] { return Open(WithCaseSites(SmallProject(n)))->WellsTable(); },
         [&](const CellCase& c) {
             return c.parameter ? ParameterColumnOf(kWellsParameterColumns,
                                                    WellsColumns::kFirstParameter, *c.parameter)
                                : WellsColumns(P().customOutputs.Count()).SegmentStart();
         }},
        {"Original", [&] { return OpenOriginal(WithCaseSites(ScheduleProject(n)))->WellsTable(); },
         [](const CellCase& c) {
             return c.parameter ? ParameterColumnOf(schedule_wells::kParameterColumns,
                                                    schedule_wells::kFirstParameter, *c.parameter)
                                : schedule_wells::kSegmentStart;
         }},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        GridWidget& wells = *page.open();
        for (int i = 0; i < n; ++i) {
            const CellCase& c = kCellCases[i];
            SCOPED_TRACE(c.name);
            const int col = page.column(c);
            const Site& site = P().sites[static_cast<size_t>(i)];
            const QString before = wells.CellText(i + 1, col);
            const double value = CellValue(site, c);
            const int steps = Steps();
            Type(wells, i + 1, col, QString::fromLatin1(c.typed));
            EXPECT_EQ(CellValue(site, c), c.stored.value_or(value));
            EXPECT_EQ(Steps(), steps + (c.stored ? 1 : 0));
            if (c.stored) {
                EXPECT_EQ(wells.CellText(i + 1, col).toStdString(), GeneralNumberText(*c.stored));
                EXPECT_EQ(Status(), c.status);
            } else {
                EXPECT_EQ(wells.CellText(i + 1, col), before);
                EXPECT_EQ(Status(), std::string("Refused: ") + c.status + ". The cell keeps " +
                                        before.toStdString() + ".");
            }
        }
    }
}

// A paste is one step for what it stores and one message for what it
// refuses; every refused cell keeps its value.
TEST_F(WellsGridTest, APasteStoresWhatItCanAndSaysWhatItRefused) {
    InputDailyPage* page = Open(SmallProject(2));
    GridWidget& wells = *page->WellsTable();
    Paste(wells, {1, WellsColumns::kT, 1, WellsColumns::kT},
          QStringLiteral("85000\tabc\t-5\r\n60000\t0.3\t900"));
    const Site& first = P().sites[0];
    EXPECT_EQ(first.transmissivity, 85000);
    EXPECT_EQ(first.specificYield, 0.2);
    EXPECT_EQ(first.distanceToStream, 1000);
    EXPECT_EQ(wells.CellText(1, WellsColumns::kS), "0.2");
    EXPECT_EQ(wells.CellText(1, WellsColumns::kX), "1000");
    EXPECT_EQ(P().sites[1].specificYield, 0.3);
    EXPECT_EQ(doc_->UndoStack().count(), 1);
    EXPECT_EQ(Status(),
              "2 pasted values were refused and their cells keep their values. The first: "
              "Refused: \"abc\" is not a number. The cell keeps 0.2.");

    // Filling a selection refuses the same way.
    Paste(wells, {1, WellsColumns::kS, 2, WellsColumns::kS}, QStringLiteral("7"));
    EXPECT_EQ(P().sites[0].specificYield, 0.2);
    EXPECT_EQ(wells.CellText(2, WellsColumns::kS), "0.3");
    EXPECT_EQ(doc_->UndoStack().count(), 1);
}

// A condition is taken as chosen; when it reads a value the site does not
// have yet, the status bar says what a run would stop with.
TEST_F(WellsGridTest, AConditionThatReadsAMissingValueSaysSo) {
    InputDailyPage* page = Open(SmallProject(1));
    Type(*page->WellsTable(), 1, WellsColumns::kBoundary, "Alluvial Aquifer");
    EXPECT_EQ(P().sites[0].boundaryCondition, BoundaryCondition::AlluvialAquifer);
    EXPECT_EQ(Status(),
              "Alluvial Aquifer uses values this site does not have yet; a model run stops with "
              "\"Error in S0: distance from the stream to the boundary (W) must be greater than "
              "0, not 0.\"");
    Type(*page->WellsTable(), 1, WellsColumns::kW, "4000");
    EXPECT_EQ(Status(), "");
}

// The streambed conductance can be given as a streambed leakance L (feet)
// from the pop-up menu over its cell, on both pages: lambda = 2T / L with T
// in square feet per day, stored by the cell's rules as one step. The
// dialog starts from the leakance the site's conductance stands for.
TEST_F(WellsGridTest, AConductanceCanBeGivenAsALeakance) {
    const auto streambedSites = [](auto project) {
        Site& s = project.sites.at(0);
        s.boundaryCondition = BoundaryCondition::StreambedResistance;
        s.streambedConductance = 2;
        project.sites.at(1).boundaryCondition = BoundaryCondition::StreambedResistance;
        project.sites.at(1).transmissivity = 0;
        return project;
    };
    struct Page {
        const char* name;
        std::function<InputPage*()> openOriginal;  // null: the Modified page
        int conductance;                           // the column
        int width;                                 // the stream width's column
    };
    const Page pages[] = {
        {"Modified", nullptr, WellsColumns::kLambda,
         ParameterColumnOf(kWellsParameterColumns, WellsColumns::kFirstParameter,
                           SiteParameter::StreamWidth)},
        {"Original", [&] { return OpenOriginal(streambedSites(ScheduleProject(2))); },
         schedule_wells::kLambda,
         ParameterColumnOf(schedule_wells::kParameterColumns, schedule_wells::kFirstParameter,
                           SiteParameter::StreamWidth)},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        GridWidget* table = nullptr;
        if (page.openOriginal) {
            table = page.openOriginal()->WellsTable();
        } else {
            table = Open(streambedSites(SmallProject(2)))->WellsTable();
        }
        Frame().ActiveView()->Sheet()->ShowPage(QuorrelSheet::kInputPage);
        GridWidget& wells = *table;
        TableMenuScript menus;
        QString offered;  // the dialog's text when it came up
        const char* typed = "40";
        ModalAnswerer<QInputDialog> answer([&](QInputDialog& dialog) {
            offered = dialog.textValue();
            dialog.setTextValue(QString::fromLatin1(typed));
            dialog.accept();
        });
        const auto rightClick = [&](int row, int col) {
            wells.scrollTo(wells.Model().ViewIndex(row, col));
            const QRect cell = wells.visualRect(wells.Model().ViewIndex(row, col));
            emit wells.customContextMenuRequested(cell.center());
        };
        const Site& site = P().sites[0];

        menus.chosen = -1;  // the first entry after the shared commands
        rightClick(1, page.width);
        EXPECT_EQ(answer.Count(), 0);  // no such entry over other cells
        rightClick(1, page.conductance);
        ASSERT_EQ(answer.Count(), 1);
        EXPECT_EQ(menus.items.back().back(), "Streambed &Leakance...");
        // T is 50000 gallons per day per foot: 6684.03 square feet a day.
        const double lambda = 2 * (50000 / ruvola::kGallonsPerCubicFoot) / 40;
        EXPECT_EQ(offered, "6684.03");  // 2T / lambda
        EXPECT_DOUBLE_EQ(site.streambedConductance, lambda);
        EXPECT_EQ(wells.CellText(1, page.conductance), "334.201");
        EXPECT_EQ(Steps(), 1);
        EXPECT_EQ(doc_->UndoStack().undoText(), "Streambed Leakance");
        EXPECT_EQ(Status(),
                  "A streambed leakance of 40 feet gives a streambed conductance of 334.201 "
                  "ft/day.");

        // What the cell's rules refuse, the leakance's refuse too.
        const struct {
            int row;
            const char* typed;
            const char* status;
        } refusals[] = {
            {1, "0",
             "Refused: the streambed leakance (L) must be greater than 0, not 0. The cell "
             "keeps 334.201."},
            {1, "4,5",
             "Refused: \"4,5\" is not a number: decimals take a point (4.5). The cell "
             "keeps 334.201."},
            {1, "1e-320",
             "Refused: a streambed leakance (L) of 9.99989e-321 feet gives no "
             "finite conductance. The cell keeps 334.201."},
            {2, "40",
             "Refused: a leakance gives a conductance only with the site's "
             "transmissivity: transmissivity (T) must be greater than 0, not 0. The "
             "cell keeps 0."},
        };
        for (const auto& r : refusals) {
            SCOPED_TRACE(r.typed);
            typed = r.typed;
            rightClick(r.row, page.conductance);
            EXPECT_EQ(Status(), r.status);
            EXPECT_EQ(Steps(), 1);
        }
        EXPECT_EQ(site.streambedConductance, lambda);

        doc_->UndoStack().undo();
        EXPECT_EQ(site.streambedConductance, 2);
        EXPECT_EQ(wells.CellText(1, page.conductance), "2");
    }
}

// The five aquitard columns take a pasted row as one step, and a fill
// refuses what a Leaky Aquitard site cannot take.
TEST_F(WellsGridTest, TheAquitardColumnsTakeAPasteAsOneStep) {
    ruvola::Project project = SmallProject(2);
    for (Site& s : project.sites)
        s.boundaryCondition = BoundaryCondition::LeakyAquitard;
    GridWidget& wells = *Open(project)->WellsTable();
    const int kPrime = ParameterColumnOf(kWellsParameterColumns, WellsColumns::kFirstParameter,
                                         SiteParameter::KPrime);
    Paste(wells, {1, kPrime, 1, kPrime}, QStringLiteral("0.2\t20\t3\t0.1\t30"));
    const Site& s = P().sites[0];
    EXPECT_EQ(std::make_tuple(s.aquitardConductivity, s.aquitardThickness,
                              s.streambedToAquitardBottom, s.aquitardSpecificYield, s.streamWidth),
              std::make_tuple(0.2, 20.0, 3.0, 0.1, 30.0));
    EXPECT_EQ(ruvola::CheckSiteParameters(s), "");
    EXPECT_EQ(Steps(), 1);

    const int sigma = kPrime + 3;
    Paste(wells, {1, sigma, 2, sigma}, QStringLiteral("2"));
    EXPECT_EQ(s.aquitardSpecificYield, 0.1);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Status(),
              "2 pasted values were refused and their cells keep their values. The first: "
              "Refused: aquitard specific yield (sigma) must be greater than 0 and at most 1, not "
              "2. The cell keeps 0.1.");

    doc_->UndoStack().undo();
    EXPECT_EQ(s.aquitardThickness, 0);
    EXPECT_EQ(wells.CellText(1, kPrime + 1), "0");
}

TEST_F(WellsGridTest, RecordCellsRefuseValuesTheirKindCannotTake) {
    ruvola::Project project = SmallProject(2);
    project.sites[1].SetPumpingType(PumpingType::Recharge);
    InputDailyPage* page = Open(project);
    GridWidget& records = *page->RecordsTable();
    struct Case {
        int site;
        int kind;
        const char* typed;
        const char* status;  // why it is refused; empty: taken
    };
    const Case cases[] = {
        {0, 0, "12.5", ""},
        {0, 0, "-50", "Consumptive Use cannot be negative, not -50"},
        {0, 0, "12,5", "\"12,5\" is not a number: decimals take a point (12.5)"},
        {0, 1, "-3", "Q cannot be negative, not -3"},
        {0, 2, "1.5", "App Eff must be from 0 to 1, not 1.5"},
        {0, 2, "0.8", ""},
        // A pond's net recharge and its evaporation take either sign.
        {1, 0, "-20", ""},
        {1, 5, "-1", ""},
        {1, 1, "-3", "Inflows cannot be negative, not -3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        page->SelectSite(c.site);
        page->SetRecordKind(c.kind);
        const int steps = doc_->UndoStack().count();
        const QString before = records.CellText(2, 1);  // January 2001
        Type(records, 2, 1, QString::fromLatin1(c.typed));
        const bool taken = *c.status == '\0';
        EXPECT_EQ(records.CellText(2, 1), taken ? QString::fromLatin1(c.typed) : before);
        EXPECT_EQ(doc_->UndoStack().count(), steps + (taken ? 1 : 0));
        EXPECT_EQ(Status(), taken ? std::string()
                                  : std::string("Refused: ") + c.status + ". The cell keeps " +
                                        before.toStdString() + ".");
    }
}

}  // namespace
}  // namespace quarnet::test
