#include "pages/record_kinds.h"

#include <array>

#include "common/well_units.h"
#include "grid/number_text.h"
#include "project/site.h"
#include "timeseries/errors.h"

namespace quarnet {

using ruvola::PumpingType;

namespace {

// The values a kind of record can take.
enum class Range {
    Any,          // a sign of either kind means something
    NotNegative,  // a volume, rate, area or count that has a direction in its name
    Fraction,     // 0 to 1
};

struct KindText {
    const char* caption;
    const char* prefix;
    bool unitsSuffix;  // "(CFS)"; otherwise the volume's "(acre-feet)" for kind 0, or nothing
    Range range;
};

// A well's consumptive use and pumping are water taken out; water put back
// is a recharge site's.
constexpr std::array<KindText, 4> kWellKinds = {{
    {"Consumptive Use", "Consumptive Use for ", false, Range::NotNegative},
    {"Q", "Q for ", true, Range::NotNegative},
    {"App Eff", "App Eff for ", false, Range::Fraction},
    {"Days On", "Days On for ", false, Range::NotNegative},
}};

// A recharge site's net recharge is negative when more leaves the pond than
// enters it, and its evaporation when rain outweighs it.
constexpr std::array<KindText, 7> kRechargeKinds = {{
    {"Recharge", "Recharge for ", false, Range::Any},
    {"Inflows", "Inflows for ", true, Range::NotNegative},
    {"Outflows", "Outflows for ", false, Range::NotNegative},
    {"EOM Storage", "EOM storage for ", false, Range::NotNegative},
    {"Acres", "Acres for ", false, Range::NotNegative},
    {"Pond Evap", "Pond evap for ", false, Range::Any},
    {"Days Evap", "Days evap for ", false, Range::NotNegative},
}};

const KindText* Text(PumpingType type, int kind) {
    if (kind < 0 || kind >= RecordKindsOf(type)) return nullptr;
    return type == PumpingType::Recharge ? &kRechargeKinds[static_cast<size_t>(kind)]
                                         : &kWellKinds[static_cast<size_t>(kind)];
}

}  // namespace

int RecordKindsOf(PumpingType type) {
    return type == PumpingType::Recharge ? static_cast<int>(kRechargeKinds.size())
                                         : static_cast<int>(kWellKinds.size());
}

QString RecordKindCaption(PumpingType type, int kind) {
    const KindText* text = Text(type, kind);
    return text ? QString::fromLatin1(text->caption) : QString();
}

QString RecordValueProblem(PumpingType type, int kind, double value) {
    const KindText* text = Text(type, kind);
    if (!text || value == ruvola::kMissingValue) return {};
    const QString shown = QString::fromStdString(GeneralNumberText(value));
    switch (text->range) {
        case Range::Any:
            return {};
        case Range::NotNegative:
            if (value >= 0.0) return {};
            return QStringLiteral("%1 cannot be negative, not %2")
                .arg(QString::fromLatin1(text->caption), shown);
        case Range::Fraction:
            if (value >= 0.0 && value <= 1.0) return {};
            return QStringLiteral("%1 must be from 0 to 1, not %2")
                .arg(QString::fromLatin1(text->caption), shown);
    }
    return {};
}

ruvola::TimeData* RecordSeries(ruvola::Site& site, int kind) {
    if (!Text(site.pumpingType, kind)) return nullptr;
    if (kind == 0) return &site.pumpingRecords;
    if (site.pumpingType == PumpingType::Recharge) return &site.rechargeRecords;
    return &site.wellRecords;
}

int RecordItem(PumpingType type, int kind) {
    if (!Text(type, kind)) return -1;
    // Kind k > 0 shows item k - 1: Q, efficiency, is on; inflows, outflows,
    // storage, acres, pond evaporation, days of evaporation.
    return kind == 0 ? static_cast<int>(ruvola::PumpingRecTD::kVolume) : kind - 1;
}

bool IsDailyLayout(ruvola::TimeUnits units, PumpingType type, int kind) {
    if (units != ruvola::TimeUnits::Days) return false;
    if (type == PumpingType::Recharge) return kind == 0;
    return kind == 0 || kind == 1 || kind == 3;
}

QString RecordsTitle(const ruvola::Site* site, int kind, int wellUnits) {
    if (!site) return QStringLiteral("Table of pumping records");
    const KindText* text = Text(site->pumpingType, kind);
    if (!text) return QStringLiteral("Table of pumping records");
    QString suffix;
    if (kind == 0) {
        suffix = QStringLiteral("(acre-feet)");
    } else if (text->unitsSuffix) {
        suffix =
            QStringLiteral("(%1)").arg(QString::fromStdString(ruvola::WellUnitsText(wellUnits)));
    }
    return QString::fromLatin1(text->prefix) + QString::fromStdString(site->name) +
           QLatin1Char(' ') + suffix;
}

ruvola::TimeUnits RecordUnits(ruvola::TimeUnits projectUnits) {
    return projectUnits == ruvola::TimeUnits::Months ? ruvola::TimeUnits::Months
                                                     : ruvola::TimeUnits::Days;
}

namespace {

// Writes the computed volume of one step (a month when d is -1 in a monthly
// project, else a day) into the pumping records.
void UpdateStep(ruvola::Site& site, ruvola::YearType yearType, bool daily, int yearLabel, int m,
                int d) {
    const bool recharge = site.pumpingType == PumpingType::Recharge;
    const ruvola::TimeData& source =
        recharge ? static_cast<const ruvola::TimeData&>(site.rechargeRecords) : site.wellRecords;
    const int item = recharge ? static_cast<int>(ruvola::RechargeTD::kNetRecharge)
                              : static_cast<int>(ruvola::WellPumpingTD::kConsumptiveUse);
    const ruvola::ValueKind kind = daily ? ruvola::ValueKind::Day : ruvola::ValueKind::Month;
    // Year indexes, never the average row that follows the stored years.
    const int sourceYear = yearLabel - source.FirstYear();
    const int targetYear = yearLabel - site.pumpingRecords.FirstYear();
    if (sourceYear < 0 || sourceYear >= source.YearCount() || targetYear < 0 ||
        targetYear >= site.pumpingRecords.YearCount()) {
        return;
    }
    try {
        const double volume = source.GetValue(yearType, kind, item, sourceYear, m, d);
        site.pumpingRecords.SetValueDate(yearType, ruvola::PumpingRecTD::kVolume, volume,
                                         targetYear, m, d);
    } catch (const ruvola::GenericError&) {
        // A date the series do not hold: the record edit stands as it is.
    }
}

}  // namespace

void UpdatePumpingVolumes(ruvola::Site& site, ruvola::YearType yearType, ruvola::TimeUnits units,
                          int kind, int yearLabel, int m, int d) {
    if (kind <= 0 || m < 0 || m > 11) return;
    const bool daily = RecordUnits(units) == ruvola::TimeUnits::Days;
    const auto month = [&](int monthIndex, int day) {
        if (!daily) {
            UpdateStep(site, yearType, false, yearLabel, monthIndex, -1);
        } else if (day >= 0) {
            UpdateStep(site, yearType, true, yearLabel, monthIndex, day);
        } else {
            const int days = ruvola::DaysInMonth(monthIndex, yearLabel, yearType);
            for (int k = 0; k < days; ++k)
                UpdateStep(site, yearType, true, yearLabel, monthIndex, k);
        }
    };
    month(m, d);
    const bool storage =
        site.pumpingType == PumpingType::Recharge && kind - 1 == ruvola::RechargeTD::kEomStorage;
    if (storage && m < 11) month(m + 1, -1);
}

}  // namespace quarnet
