#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace quarnet::test {

// Receives the addresses the app asks the desktop to open, in place of the
// user's browser (install with QDesktopServices::setUrlHandler).
class UrlCatcher : public QObject {
    Q_OBJECT

  public:
    QList<QUrl> urls;

  public slots:
    void Catch(const QUrl& url) { urls << url; }
};

}  // namespace quarnet::test
