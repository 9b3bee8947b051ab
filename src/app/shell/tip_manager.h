#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace quarnet {

// Turns a tip text in the tips' own small markup into a Qt rich-text tool tip.
// The markup knows "<br>" (line break) and "<i>" ... "</i>" (italics); any
// other character, "<" and "&" included, is shown as it is.
QString RichTipText(const QString& markup);

// Rich-text tool tips on the named controls of one window (a page or a
// dialog). A control that cannot be found gets no tip and nothing else
// happens: the window works without it. Adding a tip to a control again
// replaces its earlier tip.
class TipManager {
  public:
    explicit TipManager(QWidget* window) : window_(window) {}

    // The control is the window's child whose object name is `controlName`.
    void AddTip(const QString& controlName, const QString& markup);
    void AddTip(QWidget* control, const QString& markup);

  private:
    QPointer<QWidget> window_;
};

}  // namespace quarnet
