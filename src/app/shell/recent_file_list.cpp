/*
 * Keeps the recent files in memory as an ordered list without duplicates and copies it to and from
 * numbered settings entries.
 */
#include "shell/recent_file_list.h"

namespace quarnet {

namespace {
const QString kSection = QStringLiteral("Recent File List");
QString EntryName(int index) {
    // Stored names count from one: index 0 is "File1".
    return QStringLiteral("File%1").arg(index + 1);
}
}  // namespace

void RecentFileList::Add(const QString& path) {
    if (path.isEmpty()) return;
    // Removing first makes a repeated path move up: adding B to A, B gives B, A.
    files_.removeAll(path);
    files_.prepend(path);
    while (files_.size() > capacity_)
        files_.removeLast();
}

void RecentFileList::Remove(int index) {
    // An index outside the list is ignored.
    if (index >= 0 && index < files_.size()) files_.removeAt(index);
}

void RecentFileList::Load(QSettings& settings) {
    files_.clear();
    settings.beginGroup(kSection);
    for (int i = 0; i < capacity_; ++i) {
        QString path = settings.value(EntryName(i)).toString();
        // Gaps close up: with File2 absent, File3 becomes the second entry.
        if (!path.isEmpty() && !files_.contains(path)) files_.append(path);
    }
    settings.endGroup();
}

void RecentFileList::Save(QSettings& settings) const {
    settings.beginGroup(kSection);
    settings.remove(QString());  // drop entries of a longer, older list
    for (int i = 0; i < files_.size(); ++i)
        settings.setValue(EntryName(i), files_[i]);
    settings.endGroup();
}

}  // namespace quarnet
