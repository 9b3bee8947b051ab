/*
 * Turns the stored results of the last run into the texts of two tables. WriteScheduleTables first
 * gathers the rows of both tables in memory, then each RowWriter replaces what its grid held below
 * the fixed rows. Only rates are converted here, through the factor passed in; volumes are written
 * as stored, so the headings should take their unit from ResultVolumeUnits for the same project.
 */
#include "pages/schedule_output.h"

#include "grid/grid_widget.h"
#include "grid/number_text.h"
#include "project/project.h"
#include "timeseries/number_format.h"

namespace quarnet {

using ruvola::Project;
using ruvola::Site;

namespace {

// Writes rows into a table below its heading row, as a list of texts.
class RowWriter {
  public:
    explicit RowWriter(int columns) : columns_(columns) {}

    // The reference points into rows_ and holds only until the next call, which may move the rows,
    // so a row is filled in the statement that asks for it.
    QStringList& Next() {
        rows_.emplace_back();
        rows_.back().reserve(columns_);
        return rows_.back();
    }

    // Puts the rows into `grid` below its fixed rows, dropping the rest.
    void WriteTo(GridWidget& grid) const {
        grid.BeginBulkUpdate();
        const int fixed = grid.FixedRowCount();
        // Rows left over from a longer earlier result go here; with nothing gathered, only the
        // fixed rows stay.
        grid.SetRowCount(fixed + static_cast<int>(rows_.size()));
        for (size_t r = 0; r < rows_.size(); ++r) {
            const QStringList& row = rows_[r];
            const int at = fixed + static_cast<int>(r);
            // Covers every column, with empty text past the end of a short row, so that label rows
            // and empty rows clear what a reused row showed before.
            for (int c = 0; c < columns_; ++c)
                grid.SetCellText(at, c, c < row.size() ? row[c] : QString());
        }
        grid.EndBulkUpdate();
        grid.AutoSizeColumns();
    }

  private:
    int columns_;
    std::vector<QStringList> rows_;
};

QString Label(const Site& site) {
    return QString::fromStdString(site.name) + QStringLiteral(" (") +
           QString::fromLatin1(ruvola::TimeUnitsName(site.timeUnits)) + QStringLiteral(")");
}

}  // namespace

QString ResultVolumeUnits(const Project& project, bool acreFeetChosen) {
    for (const Site& site : project.sites) {
        if (!site.volumeUnits.empty()) return QString::fromStdString(site.volumeUnits);
    }
    return acreFeetChosen ? QStringLiteral("acre-feet") : QStringLiteral("gallons");
}

QString RateUnits(const QString& volumeUnits) {
    return volumeUnits == QStringLiteral("gallons") ? QStringLiteral("GPM") : QStringLiteral("CFS");
}

// Takes the rate as gallons per minute: 448.8 stays 448.8 with "gallons" and becomes about 1 with
// another unit. The text must match exactly.
double RateFactor(const QString& volumeUnits) {
    return volumeUnits == QStringLiteral("gallons") ? 1.0 : kCfsPerGpm;
}

QStringList ScheduleHeadings(const QString& u, const QString& r) {
    return {QStringLiteral("Period"),
            QStringLiteral("Q (") + r + QStringLiteral(")"),
            QStringLiteral("Length"),
            QStringLiteral("Cumulative Time"),
            QStringLiteral("Volume Pumped (") + u + QStringLiteral(")"),
            QStringLiteral("Cumulative Volume Pumped (") + u + QStringLiteral(")")};
}

QStringList DepletionHeadings(const QString& u, const QString& r) {
    return {QStringLiteral("Time"), QStringLiteral("Dep. Rate(") + r + QStringLiteral(")"),
            QStringLiteral("Vol. of Dep. (") + u + QStringLiteral(")"),
            QStringLiteral("Vol. of Dep. This Step (") + u + QStringLiteral(")")};
}

// Rounding comes before the six significant digits, so large values show fewer decimals than
// chosen: 1234.56789 at precision 4 becomes 1234.5679 and shows as 1234.57.
QString ResultText(double value, int precision) {
    const double shown = precision >= 0 ? ruvola::RoundToDigits(value, precision) : value;
    return QString::fromStdString(GeneralNumberText(shown));
}

void WriteScheduleTables(GridWidget& schedule, GridWidget& depletion, const Project& project,
                         const std::vector<int>& sites, int precision, double rateFactor) {
    // The column counts are read here, so both grids need their columns before this call; values
    // beyond the last column are dropped.
    RowWriter scheduleRows(schedule.ColumnCount());
    RowWriter depletionRows(depletion.ColumnCount());
    bool first = true;
    for (int index : sites) {
        if (index < 0 || index >= static_cast<int>(project.sites.size())) continue;
        const Site& site = project.sites[static_cast<size_t>(index)];
        // Skipped before `first` is looked at, so a site without results leaves no gap and the
        // next one still counts as the first.
        if (site.schedule.empty()) continue;

        if (!first) scheduleRows.Next();  // the empty row between sites
        scheduleRows.Next() << Label(site);
        // The rows of the last run: what was computed, whatever the records
        // hold since.
        for (size_t k = 0; k < site.schedule.size(); ++k) {
            const ruvola::PumpingScheduleStep& step = site.schedule[k];
            scheduleRows.Next() << QString::number(k + 1)
                                << ResultText(step.q * rateFactor, precision)
                                << ResultText(step.length, precision)
                                << ResultText(step.cumulativeTime, precision)
                                << ResultText(step.volumePumped, precision)
                                << ResultText(step.cumulativeVolumePumped, precision);
        }

        // The first site's steps have no label in this table: for sites A and B it reads A's
        // steps, B's label, B's steps.
        if (!first) depletionRows.Next() << Label(site);
        for (const ruvola::DepletionStep& step : site.depletion) {
            // The depletion time alone ignores the chosen precision; the schedule's length and
            // cumulative time follow it.
            depletionRows.Next() << ResultText(step.time, -1)
                                 << ResultText(step.rate * rateFactor, precision)
                                 << ResultText(step.volume, precision)
                                 << ResultText(step.volumeThisStep, precision);
        }
        first = false;
    }
    scheduleRows.WriteTo(schedule);
    depletionRows.WriteTo(depletion);
}

}  // namespace quarnet
