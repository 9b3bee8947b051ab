#include "output/output_dates.h"

namespace ruvola {

namespace {

std::string Number(int value) {
    return std::to_string(value);
}

}  // namespace

std::string MonthDateText(int monthIndex, int yearLabel, YearType yearType) {
    return Number(CalendarMonth(monthIndex, yearType) + 1) + "/" + Number(yearLabel);
}

std::string DayDateText(int monthIndex, int dayIndex, int yearLabel, YearType yearType) {
    return Number(CalendarMonth(monthIndex, yearType) + 1) + "/" + Number(dayIndex + 1) + "/" +
           Number(CalendarYearOfMonth(monthIndex, yearLabel, yearType));
}

std::string DayDateTextWithLabel(int monthIndex, int dayIndex, int yearLabel, YearType yearType) {
    return Number(CalendarMonth(monthIndex, yearType) + 1) + "/" + Number(dayIndex + 1) + "/" +
           Number(yearLabel);
}

bool DayExists(int monthIndex, int dayIndex, int yearLabel, YearType yearType) {
    // The calendar year decides a February's length; a month of the year
    // before the label is never a February.
    const int year = CalendarYearOfMonth(monthIndex, yearLabel, yearType);
    const int month = CalendarMonth(monthIndex, yearType) + 1;
    return dayIndex >= 0 && DayIndex(dayIndex + 1, month, year, year) != -1;
}

}  // namespace ruvola
