/*
 * Gathers the run's start, end year and ignore date from the project into one value.
 */
#include "project/run_window.h"

namespace ruvola {

RunWindowDates RunWindow(const Project& project) {
    RunWindowDates window;
    window.start = project.RunStartCalendar();
    window.endYear = project.runEndYear;
    window.ignore = project.RunIgnoreCalendar();
    return window;
}

}  // namespace ruvola
