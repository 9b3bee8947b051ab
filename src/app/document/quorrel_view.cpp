/*
 * Joins one document to the sheet that shows it, inside a resizable scroll area. The constructor
 * registers the view with the document and subscribes to its update hints, but the sheet exists
 * only after OnInitialUpdate; until then hints are dropped and nothing is printable. Detach, which
 * the destructor also calls, undoes both ties.
 */
#include "document/quorrel_view.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include "document/quorrel_doc.h"
#include "document/quorrel_sheet.h"
#include "document/sheet_page.h"
#include "grid/grid_widget.h"
#include "shell/app_printer.h"
#include "shell/child_frame.h"
#include "shell/command_ids.h"

namespace quarnet {

CQuorrelView::CQuorrelView(CQuorrelDoc& doc, QWidget* parent) : QScrollArea(parent), doc_(&doc) {
    placeholder_ = new QWidget;
    placeholder_->setObjectName(QStringLiteral("1018"));
    auto* layout = new QVBoxLayout(placeholder_);
    layout->setContentsMargins(0, 0, 0, 0);
    setWidget(placeholder_);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);

    doc.AddView(this);
    connect(&doc, &CQuorrelDoc::Updated, this, &CQuorrelView::OnUpdate);

    // Printing works on the output pages' tables, so only while one of them
    // is in front; elsewhere both commands are greyed out.
    const auto printable = [this] { return PrintedTable() != nullptr; };
    commands_.Add(
        cmd::kFilePrint,
        [this] {
            if (GridWidget* table = PrintedTable()) table->Print();
        },
        printable);
    commands_.Add(
        cmd::kFilePrintPreview,
        [this] {
            GridWidget* table = PrintedTable();
            if (!table) return;
            table->EndEditing();
            QPrintPreviewDialog preview(&AppPrinter(), window());
            // With the table as context object, Qt drops this connection if the table is
            // destroyed.
            connect(&preview, &QPrintPreviewDialog::paintRequested, table,
                    [table](QPrinter* printer) { table->PrintTo(*printer); });
            preview.exec();
        },
        printable);
}

CQuorrelView::~CQuorrelView() {
    Detach();
}

GridWidget* CQuorrelView::PrintedTable() const {
    if (!doc_ || !sheet_ || !sheet_->ActivePage()) return nullptr;
    return sheet_->ActivePage()->PrintedTable();
}

// Null when the direct parent is not a CChildFrame.
CChildFrame* CQuorrelView::Frame() const {
    return qobject_cast<CChildFrame*>(parentWidget());
}

void CQuorrelView::OnInitialUpdate() {
    if (!doc_) return;
    // On the first call this deletes null, which does nothing.
    delete sheet_;
    sheet_ = new QuorrelSheet(*doc_, doc_->Mode(), placeholder_);
    placeholder_->layout()->addWidget(sheet_);
    // Connected before the two switches below, so ActivePageChanged reports them too: index 1,
    // then 0.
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
        // Cleared before RemoveView, so a second or nested call finds null and does nothing. The
        // QPointer is also null if the document was destroyed first.
        doc_ = nullptr;
        disconnect(doc, nullptr, this, nullptr);
        doc->RemoveView(this);
    }
}

}  // namespace quarnet
