#include "shell/child_frame.h"

#include <QCloseEvent>
#include <QMdiArea>

#include "document/quorrel_doc.h"
#include "document/quorrel_view.h"
#include "shell/product_art.h"

namespace quarnet {

CChildFrame::CChildFrame(CQuorrelDoc& doc, QWidget* parent) : QMdiSubWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(AppIcon());
    view_ = new CQuorrelView(doc);
    setWidget(view_);
    SetTitle(doc.Title());
    connect(&doc, &CQuorrelDoc::StateChanged, this, &CChildFrame::FollowModifiedFlag);
}

CQuorrelDoc* CChildFrame::Document() const {
    return view_ ? view_->Document() : nullptr;
}

void CChildFrame::SetTitle(const QString& title) {
    title_ = title;
    // The placeholder is where the title shows the modified mark; a "[*]"
    // that is part of a file name is written twice to stay literal.
    QString escaped = title;
    escaped.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(escaped + QStringLiteral("[*]"));
    FollowModifiedFlag();
}

QString CChildFrame::ShownTitle() const {
    return isWindowModified() ? title_ + QLatin1Char('*') : title_;
}

void CChildFrame::FollowModifiedFlag() {
    // Maximizing hands the mark on to the main window before its title has
    // the placeholder for it: a window is marked once it is shown.
    const CQuorrelDoc* doc = Document();
    setWindowModified(isVisible() && doc && doc->IsModified());
}

void CChildFrame::showEvent(QShowEvent* event) {
    QMdiSubWindow::showEvent(event);
    FollowModifiedFlag();
}

QSize CChildFrame::sizeHint() const {
    const QSize least = QMdiSubWindow::sizeHint();
    const QMdiArea* area = mdiArea();
    if (!area) return least;
    const QSize room = area->viewport()->size();
    // Three quarters of the work area, never less than the window needs and
    // never more than there is.
    return least.expandedTo(room * 3 / 4).boundedTo(room);
}

void CChildFrame::CloseWithoutAsking() {
    asked_ = true;
    close();
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    CQuorrelDoc* doc = Document();
    const bool lastWindow = doc && doc->Views().size() == 1;
    if (!asked_ && lastWindow && !doc->SaveModified()) {
        event->ignore();
        return;
    }
    // Leave the document at once, not when the window is finally deleted, so
    // that the document knows right away whether any window is left.
    view_->Detach();
    QMdiSubWindow::closeEvent(event);
}

}  // namespace quarnet
