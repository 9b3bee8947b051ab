#include "pages/sheet_pages.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include "document/quorrel_doc.h"
#include "pages/input_daily_page.h"
#include "pages/output_daily_page.h"

namespace quarnet {

using ruvola::DisplayMode;

namespace {

// "3 sites, years 2006 to 2025: North, South, Pond" (years in the Modified
// mode only, as the project's year type shows them).
QString ProjectSummary(const ruvola::Project& project) {
    const int count = static_cast<int>(project.sites.size());
    QString text = count == 1 ? QStringLiteral("1 site") : QStringLiteral("%1 sites").arg(count);
    if (project.displayMode == DisplayMode::Modified && count > 0) {
        text +=
            QStringLiteral(", years %1 to %2").arg(project.DisplayStartYear()).arg(project.endYear);
    }
    QStringList names;
    for (const ruvola::Site& site : project.sites)
        names << QString::fromStdString(site.name);
    if (!names.isEmpty()) text += QStringLiteral(": ") + names.join(QStringLiteral(", "));
    return text;
}

}  // namespace

PlaceholderPage::PlaceholderPage(CQuorrelDoc& doc, const QString& caption, const QString& note)
    : SheetPage(doc, caption) {
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    auto* label = new QLabel(note, this);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
    summary_ = new QLabel(this);
    summary_->setAlignment(Qt::AlignCenter);
    summary_->setWordWrap(true);
    layout->addWidget(summary_);
    layout->addStretch();
    ShowSummary();
}

void PlaceholderPage::Refresh(UpdateHint) {
    ++refreshCount_;
    ShowSummary();
}

QString PlaceholderPage::Summary() const {
    return summary_->text();
}

void PlaceholderPage::ShowSummary() {
    summary_->setText(ProjectSummary(Document().GetProject()));
}

std::unique_ptr<SheetPage> CreateInputPage(DisplayMode mode, CQuorrelDoc& doc) {
    if (mode == DisplayMode::Modified) return std::make_unique<InputDailyPage>(doc);
    return std::make_unique<PlaceholderPage>(
        doc, QStringLiteral("Pumping Record Input"),
        QStringLiteral("The pumping record input page is not part of this build yet."));
}

std::unique_ptr<SheetPage> CreateOutputPage(DisplayMode mode, CQuorrelDoc& doc) {
    if (mode == DisplayMode::Modified) return std::make_unique<OutputDailyPage>(doc);
    return std::make_unique<PlaceholderPage>(
        doc, QStringLiteral("Output"),
        QStringLiteral("The pumping schedule output page is not part of this build yet."));
}

}  // namespace quarnet
