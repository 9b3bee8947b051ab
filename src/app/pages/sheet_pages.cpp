/*
 * Builds the input page or output page that goes with a display mode and hands its ownership to
 * the caller; any mode other than Modified falls through to the plain InputPage and OutputPage.
 */
#include "pages/sheet_pages.h"

#include "pages/input_daily_page.h"
#include "pages/input_page.h"
#include "pages/output_daily_page.h"
#include "pages/output_page.h"

namespace quarnet {

using ruvola::DisplayMode;

std::unique_ptr<SheetPage> CreateInputPage(DisplayMode mode, CQuorrelDoc& doc) {
    if (mode == DisplayMode::Modified) return std::make_unique<InputDailyPage>(doc);
    return std::make_unique<InputPage>(doc);
}

std::unique_ptr<SheetPage> CreateOutputPage(DisplayMode mode, CQuorrelDoc& doc) {
    if (mode == DisplayMode::Modified) return std::make_unique<OutputDailyPage>(doc);
    return std::make_unique<OutputPage>(doc);
}

}  // namespace quarnet
