#pragma once

// Unit-conversion constants of the record series and the depletion engine.
// Inside the engine rates are gallons per minute and volumes acre-feet.

namespace ruvola {

inline constexpr double kGallonsPerAcreFoot = 325851.0;
inline constexpr double kMinutesPerDay = 1440.0;
// Acre-feet per day for a flow of 1 gallon per minute (1440 / 325851).
inline constexpr double kAcreFeetPerDayPerGpm = 0.004419197731478498;
// Gallons per minute for a flow of 1 acre-foot per day (325851 / 1440).
inline constexpr double kGpmPerAcreFootPerDay = 226.28541666666666;
// Acre-feet per gallon (1 / 325851).
inline constexpr double kAcreFeetPerGallon = 3.0688873135267346e-6;
// Acre-feet per cubic-foot-per-second-day.
inline constexpr double kAcreFeetPerCfsDay = 1.9835;
inline constexpr double kGallonsPerCubicFoot = 7.48051945;
// 365 / 12 to five decimals: the average month.
inline constexpr double kDaysPerAverageMonth = 30.41667;
// 365 / 52 to six decimals: the average week.
inline constexpr double kDaysPerAverageWeek = 7.019231;
inline constexpr double kFeetPerMeter = 3.2808399;

// Template years for a row that belongs to no year (the average row of a
// series): both are common years.
inline constexpr int kTemplateMonthYear = 2001;     // counts the days of a month
inline constexpr int kTemplateDayIndexYear = 1981;  // year and base of day indexes

// The missing value of every record series: stored as is, counted as 0 by
// the engine, shown as "---".
inline constexpr double kMissingValue = -999.0;

}  // namespace ruvola
