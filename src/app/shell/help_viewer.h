#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace quarnet {

// The help window: shows the bundled HTML help file, with Back, Forward,
// Contents and Close. One window serves all help requests; asking again
// brings it to the front at the topic asked for.
class HelpViewer : public QWidget {
    Q_OBJECT

  public:
    explicit HelpViewer(const QString& helpPath, QWidget* parent = nullptr);

    // Shows the help file at `topic` (an anchor name; empty: the contents).
    void ShowTopic(const QString& topic);

    QTextBrowser* Browser() const { return browser_; }

  private:
    QString helpPath_;
    QTextBrowser* browser_ = nullptr;
};

}  // namespace quarnet
