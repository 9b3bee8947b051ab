#include "shell/child_frame.h"

#include <QCloseEvent>

#include "document/quorrel_doc.h"
#include "document/quorrel_view.h"
#include "shell/product_art.h"

namespace quarnet {

CChildFrame::CChildFrame(CQuorrelDoc& doc, QWidget* parent) : QMdiSubWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(AppIcon());
    view_ = new CQuorrelView(doc);
    setWidget(view_);
    setWindowTitle(doc.Title());
}

CQuorrelDoc* CChildFrame::Document() const {
    return view_ ? view_->Document() : nullptr;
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
