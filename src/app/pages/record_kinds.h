#pragma once

#include <QString>
#include <vector>

#include "common/enums.h"
#include "timeseries/calendar.h"

namespace ruvola {
struct Site;
class TimeData;
}  // namespace ruvola

namespace quarnet {

// The kinds of record the Modified-mode input page shows for a site, one at
// a time: kind 0 is the volume the model runs on (a well's consumptive use,
// a recharge site's recharge); the others are the records it is worked out
// from. A well has kinds 0 to 3, a recharge site 0 to 6.

inline constexpr int kRecordKindCount = 7;

// Kinds a site of this type has (4 or 7).
int RecordKindsOf(ruvola::PumpingType type);

// The radio button's caption of `kind`; empty for a kind the type lacks.
QString RecordKindCaption(ruvola::PumpingType type, int kind);

// Why `value` cannot be a record of `kind` of a site of this type, in words
// for the status bar ("Consumptive Use cannot be negative, not -50"); empty
// when it can. A well's records and a recharge site's inflows, outflows,
// storage, acres and days of evaporation are never negative, and an
// application efficiency is 0 to 1; a recharge site's net recharge and pond
// evaporation take either sign. The missing value (-999) is always taken.
QString RecordValueProblem(ruvola::PumpingType type, int kind, double value);

// The series and item a kind shows (the volume is a computed item of the
// pumping records). Null for a kind the type lacks.
ruvola::TimeData* RecordSeries(ruvola::Site& site, int kind);
int RecordItem(ruvola::PumpingType type, int kind);

// Whether the records table lays the kind out by day (a row per month, a
// column per day) rather than by month: daily records of a daily project,
// that is a well's volume, Q and Days On, and a recharge site's volume.
// Everything else is by month: the monthly records (a well's efficiency, a
// recharge site's storage, acres and evaporation), a recharge site's inflows
// and outflows, and every kind of a monthly project.
bool IsDailyLayout(ruvola::TimeUnits units, ruvola::PumpingType type, int kind);

// The records table's title: "Table of pumping records" without a site,
// else the kind's prefix, the site name, a space and the kind's suffix
// ("Q for North (CFS)", "Acres for Pond ").
QString RecordsTitle(const ruvola::Site* site, int kind, int wellUnits);

// The time scale the records of a project are kept at: Months, or Days for
// every other setting (a project without a scale yet keeps its sites daily).
ruvola::TimeUnits RecordUnits(ruvola::TimeUnits projectUnits);

// After the record of `kind` (not 0) changed at month `m` (year-type order)
// of year label `yearLabel`, and day `d` (-1 when the table shows months),
// writes the consumptive use of ground water (a well) or the net recharge (a
// recharge site) as the volume the model runs on, at every time step the
// change can reach:
// - in a monthly project, the month;
// - in a daily project, the day, or every day of the month when the table
//   showed the month (a month's efficiency, storage, acres or evaporation,
//   or a month of inflows spread over its days, reaches each of its days);
// - for a change of end-of-month storage, also the next month of the same
//   year, whose net recharge starts from that storage.
// A step whose date the series cannot hold is skipped.
void UpdatePumpingVolumes(ruvola::Site& site, ruvola::YearType yearType, ruvola::TimeUnits units,
                          int kind, int yearLabel, int m, int d);

}  // namespace quarnet
