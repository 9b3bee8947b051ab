#pragma once

#include <gtest/gtest.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "document/quorrel_sheet.h"
#include "document/quorrel_view.h"
#include "grid/grid_widget.h"
#include "project/project.h"
#include "project/project_file_writer.h"
#include "support/app_fixture.h"
#include "support/table_actions.h"

namespace quarnet::test {

// One record of a pumping schedule: a rate (GPM) held for `length` units.
struct Period {
    double rateGpm;
    int length;
};

// Gives `site` the schedule `periods`, as a project file of the Original
// mode holds it: one list per series, aligned.
inline void SetSchedule(ruvola::Site& site, const std::vector<Period>& periods) {
    const int n = static_cast<int>(periods.size());
    site.pumpingRecords = ruvola::PumpingRecTD();
    site.recordMeta = ruvola::MetaDataTD();
    site.wellRecords = ruvola::WellPumpingTD();
    site.pumpingRecords.SetSingleYearLength(n);
    site.recordMeta.SetSingleYearLength(n);
    site.wellRecords.SetSingleYearLength(n);
    for (int i = 0; i < n; ++i) {
        site.pumpingRecords.SetValueAt(ruvola::PumpingRecTD::kQ, i, periods[i].rateGpm);
        site.pumpingRecords.SetValueAt(ruvola::PumpingRecTD::kDelt, i, periods[i].length);
        site.recordMeta.SetValueAt(ruvola::MetaDataTD::kMeta, i, 0);
        for (int k = 0; k < site.wellRecords.ItemCount(); ++k)
            site.wellRecords.SetValueAt(k, i, 0);
    }
}

// An Original project of `wells` wells named W0, W1, ..., each pumping 500
// GPM for 3 weeks and resting 5, printed every week, one cycle.
inline ruvola::Project ScheduleProject(int wells) {
    ruvola::Project p;
    p.displayMode = ruvola::DisplayMode::Original;
    for (int i = 0; i < wells; ++i) {
        p.AddSite("W" + std::to_string(i), "well " + std::to_string(i));
        ruvola::Site& s = p.sites.back();
        s.boundaryCondition = ruvola::BoundaryCondition::InfiniteAquifer;
        s.transmissivity = 50000;
        s.specificYield = 0.2;
        s.distanceToStream = 1000 + i;
        s.timeUnits = ruvola::TimeUnits::Weeks;
        SetSchedule(s, {{500, 3}, {0, 5}});
    }
    return p;
}

// The project as its file would hold it (no results).
inline std::string ProjectText(const ruvola::Project& project) {
    std::ostringstream out;
    ruvola::WriteProjectText(project, out);
    return out.str();
}

// The pages of an Original project opened from a real file.
class SchedulePageTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        log_.realFiles = true;
    }

    QString InDir(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    // Writes `project` to NAME in the test's folder and returns its path.
    QString Write(ruvola::Project project, const QString& name = QStringLiteral("p.dsi")) {
        const QString path = InDir(name);
        EXPECT_EQ(ruvola::WriteProject(project, QFile::encodeName(path).toStdString()), "");
        return path;
    }

    // Opens the project file `path`.
    void OpenPath(const QString& path) {
        doc_ = app_->OpenDocumentFile(path);
        ASSERT_NE(doc_, nullptr);
        ProcessEvents();
    }

    QuorrelSheet* Sheet() const { return doc_->Views().first()->Sheet(); }
    ruvola::Project& P() { return doc_->GetProject(); }

    CQuorrelDoc* doc_ = nullptr;
};

}  // namespace quarnet::test
