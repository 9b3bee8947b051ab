#include "document/quorrel_view.h"

#include <QVBoxLayout>

#include "document/quorrel_doc.h"
#include "document/quorrel_sheet.h"
#include "document/sheet_page.h"
#include "shell/child_frame.h"
#include "shell/command_ids.h"

namespace quarnet {

CQuorrelView::CQuorrelView(CQuorrelDoc& doc, QWidget* parent) : QScrollArea(parent), doc_(&doc) {
    placeholder_ = new QWidget;
    placeholder_->setObjectName(QStringLiteral("1018"));
    placeholder_->setMinimumSize(kMinimumPageWidth, kMinimumPageHeight);
    auto* layout = new QVBoxLayout(placeholder_);
    layout->setContentsMargins(0, 0, 0, 0);
    setWidget(placeholder_);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);

    doc.AddView(this);
    connect(&doc, &CQuorrelDoc::Updated, this, &CQuorrelView::OnUpdate);

    // Printing works on the Modified mode's output table, so only while that
    // page is in front.
    commands_.Add(
        cmd::kFilePrint,
        [this] {
            if (sheet_ && sheet_->ActivePage()) sheet_->ActivePage()->Print();
        },
        [this] {
            return doc_ && doc_->Mode() == ruvola::DisplayMode::Modified && sheet_ &&
                   sheet_->currentIndex() == QuorrelSheet::kOutputPage;
        });
}

CQuorrelView::~CQuorrelView() {
    Detach();
}

CChildFrame* CQuorrelView::Frame() const {
    return qobject_cast<CChildFrame*>(parentWidget());
}

void CQuorrelView::OnInitialUpdate() {
    if (!doc_) return;
    delete sheet_;
    sheet_ = new QuorrelSheet(*doc_, doc_->Mode(), placeholder_);
    placeholder_->layout()->addWidget(sheet_);
    connect(sheet_, &QTabWidget::currentChanged, this, &CQuorrelView::ActivePageChanged);
    // Visiting the output page first lets both pages set themselves up before
    // the user sees the input page.
    sheet_->ShowPage(QuorrelSheet::kOutputPage);
    sheet_->ShowPage(QuorrelSheet::kInputPage);
}

void CQuorrelView::OnUpdate(UpdateHint hint) {
    if (sheet_) sheet_->OnUpdate(hint);
}

void CQuorrelView::Detach() {
    if (doc_) {
        CQuorrelDoc* doc = doc_;
        doc_ = nullptr;
        disconnect(doc, nullptr, this, nullptr);
        doc->RemoveView(this);
    }
}

}  // namespace quarnet
