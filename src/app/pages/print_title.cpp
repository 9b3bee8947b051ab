/*
 * Joins the project's name, the items shown and the years into one title line; an empty part
 * leaves out its separator too.
 */
#include "pages/print_title.h"

#include <QFileInfo>

#include "document/quorrel_doc.h"

namespace quarnet {

QString YearsText(const std::vector<int>& years) {
    QStringList runs;
    for (size_t i = 0; i < years.size();) {
        size_t j = i;
        // For 2006, 2007, 2008, 2011, j stops at 2008, giving "2006-2008", and 2011 stands alone.
        // A repeated year would start a new run.
        while (j + 1 < years.size() && years[j + 1] == years[j] + 1)
            ++j;
        runs << (j == i ? QString::number(years[i])
                        : QString::number(years[i]) + QLatin1Char('-') + QString::number(years[j]));
        i = j + 1;
    }
    return runs.join(QStringLiteral(", "));
}

QString PrintTitle(const CQuorrelDoc& doc, const QStringList& items,
                   const std::vector<int>& years) {
    const QString project =
        doc.PathName().isEmpty() ? doc.Title() : QFileInfo(doc.PathName()).fileName();
    QString title = project;
    if (!items.isEmpty()) title += QStringLiteral(": ") + items.join(QStringLiteral(", "));
    if (!years.empty()) title += QStringLiteral("; ") + YearsText(years);
    return title;
}

}  // namespace quarnet
