#pragma once

#include <gtest/gtest.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <string>

#include "document/quorrel_sheet.h"
#include "document/quorrel_view.h"
#include "grid/grid_widget.h"
#include "pages/input_daily_page.h"
#include "project/project.h"
#include "project/project_file_writer.h"
#include "shell/main_frame.h"
#include "support/app_fixture.h"
#include "support/table_actions.h"

namespace quarnet::test {

// A Modified project of `sites` wells named S0, S1, ... over 2000-2002
// (calendar years), monthly or daily, with a historical period 2001-2001.
inline ruvola::Project SmallProject(int sites,
                                    ruvola::TimeUnits units = ruvola::TimeUnits::Months) {
    ruvola::Project p;
    p.displayMode = ruvola::DisplayMode::Modified;
    p.startYear = 2000;
    p.historicalStartYear = 2001;
    p.historicalEndYear = 2001;
    p.endYear = 2002;
    p.synthLabel = "average of 2001";
    p.presynthLabel = "average of 2001";
    p.runStartYear = 2000;
    p.runEndYear = 2002;
    p.runIgnoreYear = 2002;
    p.SetTimeUnits(units);
    for (int i = 0; i < sites; ++i) {
        p.AddSite("S" + std::to_string(i), "site " + std::to_string(i));
        ruvola::Site& s = p.sites.back();
        s.transmissivity = 50000;
        s.specificYield = 0.2;
        s.distanceToStream = 1000 + i;
    }
    return p;
}

// The Modified input page of a project opened from a real file.
class InputPageTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        log_.realFiles = true;
    }

    // Writes `project` to NAME in the test's folder and opens it.
    InputDailyPage* Open(ruvola::Project project, const QString& name = QStringLiteral("p.dsi")) {
        const QString path = QDir(dir_.path()).filePath(name);
        EXPECT_EQ(ruvola::WriteProject(project, QFile::encodeName(path).toStdString()), "");
        doc_ = app_->OpenDocumentFile(path);
        EXPECT_NE(doc_, nullptr);
        ProcessEvents();
        return Page();
    }

    InputDailyPage* Page() {
        CQuorrelView* view = Frame().ActiveView();
        if (!view || !view->Sheet()) return nullptr;
        return qobject_cast<InputDailyPage*>(view->Sheet()->InputPage());
    }

    ruvola::Project& P() { return doc_->GetProject(); }

    // Pastes `text` at one cell, or over a range of cells.
    static void Paste(GridWidget& grid, const CellRange& range, const QString& text) {
        grid.SetSelectedRange(range);
        grid.PasteText(text);
    }

    // Clicks a cell of a table with the mouse.
    static void Click(GridWidget& grid, int row, int col) {
        grid.scrollTo(grid.Model().ViewIndex(row, col));
        const QRect rect = grid.visualRect(grid.Model().ViewIndex(row, col));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rect.center());
    }

    CQuorrelDoc* doc_ = nullptr;
};

}  // namespace quarnet::test
