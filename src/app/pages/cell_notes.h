#pragma once

#include <QString>

class QWidget;

namespace quarnet {

// What an input page tells the user in the main window's status bar about
// the cells of its tables: why a value was refused (the cell keeps the value
// it had, and nothing goes on the undo stack), or a remark on a value that
// was taken. A paste over many cells says it once, when it ends: how many
// values were refused and why the first was.
class CellNotes {
  public:
    explicit CellNotes(QWidget& page) : page_(page) {}

    // "Refused: WHY. The cell keeps KEPT."
    void Refused(const QString& why, const QString& kept);
    // A remark on a value that was taken.
    void Remark(const QString& text);
    // A value taken without remark: what the status bar said goes.
    void Taken();

    // Told with true before a paste sets its first cell and with false after
    // its last.
    void Paste(bool starts);

  private:
    void Show(const QString& text);

    QWidget& page_;
    bool pasting_ = false;
    int refused_ = 0;       // in the paste so far
    QString firstRefusal_;  // its first refusal, whole
    QString lastRemark_;    // its last remark
};

}  // namespace quarnet
