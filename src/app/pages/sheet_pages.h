#pragma once

#include <memory>

#include "common/enums.h"
#include "document/sheet_page.h"

namespace quarnet {

// The pages a project window shows for each mode: in the Original mode the
// pumping-record input page and its output page; in the Modified mode the
// site input page and the accounting output page.
std::unique_ptr<SheetPage> CreateInputPage(ruvola::DisplayMode mode, CQuorrelDoc& doc);
std::unique_ptr<SheetPage> CreateOutputPage(ruvola::DisplayMode mode, CQuorrelDoc& doc);

}  // namespace quarnet
