// The wells tables of both input pages, through what they share: a number
// cell takes a whole number only, and a parameter the site's boundary
// condition uses only a value the physics can take. A refused value leaves
// the cell and the site as they were, puts nothing on the undo stack and
// says why in the status bar; a grey cell takes any number and says that it
// is kept. The records tables follow the same rules for their own values.
#include <gtest/gtest.h>
#include <QStatusBar>
#include <functional>
#include <optional>

#include "grid/number_text.h"
#include "pages/input_page.h"
#include "pages/input_page_fixture.h"
#include "pages/schedule_project_fixture.h"
#include "pages/schedule_wells_table.h"
#include "pages/wells_table.h"
#include "project/site_checks.h"
#include "shell/main_frame.h"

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
