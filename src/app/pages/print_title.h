#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace quarnet {

class CQuorrelDoc;

// The title printed above an output table: what the table shows, so that a
// printed page says it by itself. "wells.dsi: North Well, Net Impact on
// Stream; 2006-2008, 2011": the project's file name (or its window title
// before it has one), the items shown and, when given, the years.
QString PrintTitle(const CQuorrelDoc& doc, const QStringList& items,
                   const std::vector<int>& years = {});

// Years as runs: "2006-2008, 2011" for 2006, 2007, 2008 and 2011 (ascending).
QString YearsText(const std::vector<int>& years);

}  // namespace quarnet
