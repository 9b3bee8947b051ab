#pragma once

#include <QSettings>
#include <QStringList>

namespace quarnet {

// The recent-file list of the File menu: newest first, each path once, at most
// `capacity` entries. Stored in the settings section "Recent File List" as
// "File1", "File2", ... so it survives between sessions.
class RecentFileList {
  public:
    static constexpr int kDefaultCapacity = 10;

    explicit RecentFileList(int capacity = kDefaultCapacity) : capacity_(capacity) {}

    // Puts `path` at the top; an entry already in the list moves up instead of
    // appearing twice; the oldest entry drops off when the list is full.
    void Add(const QString& path);
    void Remove(int index);

    const QStringList& Files() const { return files_; }
    int Capacity() const { return capacity_; }

    void Load(QSettings& settings);
    void Save(QSettings& settings) const;

  private:
    int capacity_;
    QStringList files_;
};

}  // namespace quarnet
