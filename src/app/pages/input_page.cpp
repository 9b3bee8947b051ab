#include "pages/input_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "common/user_interface.h"
#include "dialogs/delete_items_dlg.h"
#include "document/quorrel_doc.h"
#include "document/schedule_edits.h"
#include "document/table_copy_setting.h"
#include "grid/cell_input.h"
#include "grid/grid_widget.h"
#include "grid/number_text.h"
#include "grid/table_context_menu.h"
#include "pages/page_controls.h"
#include "pages/schedule_wells_table.h"
#include "pages/wells_table.h"
#include "project/project.h"

namespace quarnet {

using ruvola::Project;
using ruvola::PumpingRecTD;
using ruvola::Site;
namespace wells = schedule_wells;

namespace {

// The ranges of the schedule's boxes.
constexpr int kMaxPrintoutInterval = 100000;
constexpr int kMaxCycles = 1000000;

// A record's length is stored as a 32-bit float and read back from the
// project file as an int: beyond 2^24 a float no longer holds every whole
// number, and what it rounds to may not read back at all.
constexpr int kMaxRecordLength = 16777216;

QLabel* NewLabel(const QString& text, const char* id, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(id));
    return label;
}

// A record value as the records table shows it: "%g", or "---" when the
// record has none (a new record's length).
QString RecordText(double value) {
    if (value == ruvola::kMissingValue) return QStringLiteral("---");
    return QString::fromStdString(GeneralNumberText(value));
}

}  // namespace

InputPage::InputPage(CQuorrelDoc& doc)
    : SheetPage(doc, QStringLiteral("Pumping Record Input")), recorder_(doc) {
    setObjectName(QStringLiteral("131"));
    auto* layout = new QVBoxLayout(this);
    // The extra height is shared between the two tables, half each.
    layout->addWidget(BuildWellsArea(), 1);
    layout->addWidget(BuildScheduleArea(), 1);
    Refresh(UpdateHint::RefreshAll);
}

InputPage::~InputPage() = default;

// ---- building the page -----------------------------------------------------

QWidget* InputPage::BuildWellsArea() {
    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(QStringLiteral("Wells in project:"), area));
    auto* row = new QHBoxLayout;
    column->addLayout(row, 1);

    wells_ = new GridWidget(area);
    wells_->setObjectName(QStringLiteral("1001"));
    wells_->setContextMenuPolicy(Qt::CustomContextMenu);
    FollowTableCopySetting(*wells_, Document());
    wells_->SetBeginEditHandler([this](int r, int c) {
        editStartText_ = wells_->CellText(r, c);
        return true;
    });
    wells_->SetEndEditHandler([this](int r, int c) { return OnWellsEndEdit(r, c); });
    wells_->SetClickHandler([this](int r, int c) { OnWellsClick(r, c); });
    wells_->SetCheckToggleHandler([this](int r, int c) { OnWellsCheckToggled(r, c); });
    wells_->SetPasteHandler([this](bool starts) { OnPaste(starts); });
    connect(wells_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ShowContextMenu(wells_, pos); });
    row->addWidget(wells_, 1);

    auto* side = new QVBoxLayout;
    auto* newWell = NewButton(QStringLiteral("New Well"), "1002", area);
    auto* deleteWells = NewButton(QStringLiteral("Delete Wells"), "1003", area);
    connect(newWell, &QPushButton::clicked, this, &InputPage::NewWell);
    connect(deleteWells, &QPushButton::clicked, this, &InputPage::DeleteWells);
    side->addWidget(newWell);
    side->addWidget(deleteWells);
    side->addStretch(1);
    row->addLayout(side);
    return area;
}

QWidget* InputPage::BuildScheduleArea() {
    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    recordsTitle_ = NewLabel(QStringLiteral("Pumping for <>"), "1004", area);
    column->addWidget(recordsTitle_);

    auto* row = new QHBoxLayout;
    column->addLayout(row, 1);
    records_ = new GridWidget(area);
    records_->setObjectName(QStringLiteral("1005"));
    records_->setContextMenuPolicy(Qt::CustomContextMenu);
    records_->SetFixedRowCount(1);
    records_->SetFixedColumnCount(0);
    records_->SetColumnCount(2);
    records_->SetRowCount(1);
    records_->SetCellText(0, 0, QStringLiteral("Pumping Rate (GPM)"));
    records_->SetCellText(0, 1, QStringLiteral("Time On"));
    // The schedule is two narrow columns: the table keeps its width and
    // only grows in height.
    records_->setFixedWidth(280);
    FollowTableCopySetting(*records_, Document());
    records_->SetBeginEditHandler([this](int r, int c) {
        editStartText_ = records_->CellText(r, c);
        return true;
    });
    records_->SetEndEditHandler([this](int r, int c) { return OnRecordsEndEdit(r, c); });
    records_->SetPasteHandler([this](bool starts) { OnPaste(starts); });
    connect(records_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ShowContextMenu(records_, pos); });
    row->addWidget(records_);

    auto* side = new QVBoxLayout;
    auto* newRecord = NewButton(QStringLiteral("New Pumping Record"), "1006", area);
    auto* deleteRecords = NewButton(QStringLiteral("Delete Records"), "1007", area);
    connect(newRecord, &QPushButton::clicked, this, &InputPage::NewPumpingRecord);
    connect(deleteRecords, &QPushButton::clicked, this, &InputPage::DeleteRecords);
    side->addWidget(newRecord);
    side->addWidget(deleteRecords);
    side->addSpacing(12);

    auto* form = new QGridLayout;
    timeUnit_ = new QComboBox(area);
    timeUnit_->setObjectName(QStringLiteral("1008"));
    timeUnit_->addItems({QStringLiteral("Days"), QStringLiteral("Weeks"), QStringLiteral("Months"),
                         QStringLiteral("Years")});
    interval_ = new QLineEdit(area);
    interval_->setObjectName(QStringLiteral("1010"));
    interval_->setMaximumWidth(100);
    cycles_ = new QLineEdit(area);
    cycles_->setObjectName(QStringLiteral("1013"));
    cycles_->setMaximumWidth(100);
    auto* unitLabel = NewLabel(QStringLiteral("Time unit:"), "1009", area);
    auto* intervalLabel =
        NewLabel(QStringLiteral("Time interval between printouts:"), "1011", area);
    auto* cyclesLabel = NewLabel(QStringLiteral("Number of cycles:"), "1012", area);
    unitLabel->setBuddy(timeUnit_);
    intervalLabel->setBuddy(interval_);
    cyclesLabel->setBuddy(cycles_);
    form->addWidget(unitLabel, 0, 0);
    form->addWidget(timeUnit_, 0, 1);
    form->addWidget(intervalLabel, 1, 0);
    form->addWidget(interval_, 1, 1);
    form->addWidget(cyclesLabel, 2, 0);
    form->addWidget(cycles_, 2, 1);
    side->addLayout(form);
    side->addStretch(1);
    row->addLayout(side);
    row->addStretch(1);

    connect(timeUnit_, &QComboBox::activated, this, &InputPage::ChooseTimeUnit);
    connect(interval_, &QLineEdit::textEdited, this, [this](const QString& text) {
        OnNumberEdited(interval_, &Site::printoutInterval, text);
    });
    connect(cycles_, &QLineEdit::textEdited, this,
            [this](const QString& text) { OnNumberEdited(cycles_, &Site::cycleCount, text); });
    connect(interval_, &QLineEdit::editingFinished, this, [this] { OnNumberFinished(interval_); });
    connect(cycles_, &QLineEdit::editingFinished, this, [this] { OnNumberFinished(cycles_); });
    return area;
}

// ---- showing the project ---------------------------------------------------

Site* InputPage::Selected() {
    auto& sites = Document().GetProject().sites;
    if (selectedSite_ < 0 || selectedSite_ >= static_cast<int>(sites.size())) return nullptr;
    return &sites[static_cast<size_t>(selectedSite_)];
}

void InputPage::Refresh(UpdateHint) {
    // An edit still open is stored first, then the page takes the focus.
    wells_->EndEditing();
    records_->EndEditing();
    setFocus();
    Rebuild();
}

void InputPage::Rebuild() {
    const Project& p = Document().GetProject();
    // The user goes on where the table was.
    const int down = wells_->verticalScrollBar()->value();
    const int across = wells_->horizontalScrollBar()->value();
    wells::Fill(*wells_, p);
    wells_->AutoSizeColumns();
    wells_->doItemsLayout();
    wells_->verticalScrollBar()->setValue(down);
    wells_->horizontalScrollBar()->setValue(across);
    SelectSite(selectedSite_);
    // The selection may be the same site, but undo may have changed it.
    ShowSchedule();
}

void InputPage::SelectSite(int site) {
    const int count = static_cast<int>(Document().GetProject().sites.size());
    int chosen = selectedSite_;
    if (selectedSite_ < 0 || selectedSite_ >= count) {
        chosen = count > 0 ? 0 : -1;
    } else if (site < 0) {
        chosen = -1;
    } else if (site < count) {
        chosen = site;
    }
    if (chosen == selectedSite_) return;
    records_->EndEditing();
    selectedSite_ = chosen;
    ShowSchedule();
}

QString InputPage::RecordsTitleText() const {
    return recordsTitle_->text();
}

void InputPage::ShowSchedule() {
    const Site* site = Selected();
    recordsTitle_->setText(site ? QStringLiteral("Pumping records for ") +
                                      QString::fromStdString(site->name)
                                : QStringLiteral("Table of pumping records"));
    const int units = site ? static_cast<int>(site->timeUnits) : -1;
    timeUnit_->setCurrentIndex(units >= 0 && units < timeUnit_->count() ? units : -1);
    interval_->setText(site ? QString::number(site->printoutInterval) : QString());
    cycles_->setText(site ? QString::number(site->cycleCount) : QString());
    for (QWidget* control : {static_cast<QWidget*>(timeUnit_), static_cast<QWidget*>(interval_),
                             static_cast<QWidget*>(cycles_)}) {
        control->setEnabled(site != nullptr);
    }
    FillRecords();
}

void InputPage::FillRecords() {
    const Site* site = Selected();
    const int n = site ? ScheduleRecordCount(*site) : 0;
    records_->BeginBulkUpdate();
    records_->SetRowCount(n + 1);
    for (int i = 0; i < n; ++i) {
        records_->SetCellText(i + 1, 0, RecordText(ScheduleValue(*site, PumpingRecTD::kQ, i)));
        records_->SetCellText(i + 1, 1, RecordText(ScheduleValue(*site, PumpingRecTD::kDelt, i)));
    }
    records_->EndBulkUpdate();
    records_->AutoSizeColumns();
}

// ---- the wells table -------------------------------------------------------

bool InputPage::OnWellsEndEdit(int row, int col) {
    Project& p = Document().GetProject();
    const int site = row - 1;
    if (site < 0 || site >= static_cast<int>(p.sites.size())) return true;
    SelectSite(site);
    const QString text = wells_->CellText(row, col);
    if (text == editStartText_) return true;

    Site& s = p.sites[static_cast<size_t>(site)];
    ProjectChanges changes;
    QString shown = text;
    if (col == wells::kName) {
        changes.push_back(ChangeSiteField(p, site, &Site::name, SingleLineText(text)));
        shown = QString::fromStdString(s.name);
    } else if (col == wells::kDescription) {
        changes.push_back(ChangeSiteField(p, site, &Site::description, SingleLineText(text)));
        shown = QString::fromStdString(s.description);
    } else if (col == wells::kBoundary) {
        // A text not in the list falls back to the list's first entry.
        const ruvola::BoundaryCondition condition = BoundaryConditionFromName(text);
        shown = BoundaryConditionName(condition);
        changes.push_back(ChangeSiteField(p, site, &Site::boundaryCondition, condition));
        wells_->SetDropDown(row, col, wells::BoundaryOptions(s.boundaryCondition));
    } else if (double Site::*field = wells::NumberField(col)) {
        const std::optional<double> value = ReadCellNumber(text);
        if (!value) return false;  // no number a project file can hold: as it was
        changes.push_back(ChangeSiteField(p, site, field, *value));
        shown = QString::fromStdString(GeneralNumberText(*value));
    } else if (col == wells::kPartialStream) {
        changes.push_back(
            ChangeSiteField(p, site, &Site::useStreamSegment, text == QStringLiteral("yes")));
    } else {
        return true;
    }
    wells_->SetCellText(row, col, shown);
    recorder_.Record(QStringLiteral("Edit ") + wells_->CellText(0, col), std::move(changes));
    wells_->AutoSizeColumn(col);
    if (col == wells::kBoundary) wells::ColourRow(*wells_, row, s);
    if (col == wells::kName) ShowSchedule();
    return true;
}

void InputPage::OnWellsCheckToggled(int row, int col) {
    Project& p = Document().GetProject();
    const int site = row - 1;
    if (site < 0 || site >= static_cast<int>(p.sites.size()) || col != wells::kPartialStream) {
        return;
    }
    recorder_.Record(
        QStringLiteral("Edit Use Partial Stream"),
        ChangeSiteField(p, site, &Site::useStreamSegment, wells_->IsChecked(row, col)));
    wells::ColourRow(*wells_, row, p.sites[static_cast<size_t>(site)]);
}

void InputPage::OnWellsClick(int row, int col) {
    Q_UNUSED(col);
    if (row >= 1) SelectSite(row - 1);
}

// ---- the records table -----------------------------------------------------

bool InputPage::OnRecordsEndEdit(int row, int col) {
    Project& p = Document().GetProject();
    const Site* site = Selected();
    const int index = row - 1;
    if (!site || index < 0 || index >= ScheduleRecordCount(*site)) return false;
    const QString text = records_->CellText(row, col);
    if (text == editStartText_) return true;

    std::unique_ptr<ProjectChange> change;
    QString shown;
    QString step;
    if (col == 0) {
        const std::optional<double> q = ReadCellNumber(text, /*recordValue=*/true);
        if (!q) return false;  // beyond what a record can hold: as it was
        change = ChangeScheduleValue(p, selectedSite_, PumpingRecTD::kQ, index, *q);
        shown = RecordText(ScheduleValue(*site, PumpingRecTD::kQ, index));
        step = QStringLiteral("Edit Pumping Rate");
    } else if (col == 1) {
        // The length is a whole number of time units: 2.7 is 2.
        const int delt = LeadingInteger(text);
        if (std::abs(static_cast<long long>(delt)) > kMaxRecordLength) return false;
        change = ChangeScheduleValue(p, selectedSite_, PumpingRecTD::kDelt, index, delt);
        const double stored = ScheduleValue(*site, PumpingRecTD::kDelt, index);
        shown = stored == ruvola::kMissingValue ? RecordText(stored)
                                                : QString::number(static_cast<long long>(stored));
        step = QStringLiteral("Edit Time On");
    } else {
        return true;
    }
    records_->SetCellText(row, col, shown);
    recorder_.Record(step, std::move(change));
    records_->AutoSizeColumn(col);
    return true;
}

// ---- paste and the context menu --------------------------------------------

void InputPage::OnPaste(bool starts) {
    if (starts) {
        recorder_.BeginPaste();
        return;
    }
    recorder_.EndPaste();
}

void InputPage::ShowContextMenu(GridWidget* grid, const QPoint& pos) {
    RunTableContextMenu(this, grid->viewport()->mapToGlobal(pos), {wells_, records_},
                        {TableCommand::SelectAll});
}

// ---- the schedule's controls -----------------------------------------------

void InputPage::ChooseTimeUnit(int units) {
    Project& p = Document().GetProject();
    if (!Selected() || units < 0 || units > static_cast<int>(ruvola::TimeUnits::Years)) return;
    // The selected well and every well after it take the unit; the wells
    // before it keep theirs. A schedule is a plain list of records in any
    // unit, so only the unit changes: giving the records a calendar time
    // scale (as a Modified site gets for days and months) would spread the
    // list over a calendar year and lose it.
    ProjectChanges changes;
    for (int i = selectedSite_; i < static_cast<int>(p.sites.size()); ++i) {
        changes.push_back(
            ChangeSiteField(p, i, &Site::timeUnits, static_cast<ruvola::TimeUnits>(units)));
    }
    recorder_.Record(QStringLiteral("Change Time Unit"), std::move(changes));
    timeUnit_->setCurrentIndex(units);
}

void InputPage::OnNumberEdited(QLineEdit* box, int Site::*field, const QString& text) {
    if (!Selected()) return;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok) return;  // nothing to store until the box holds a whole number
    const QString step = box == interval_ ? QStringLiteral("Change Printout Interval")
                                          : QStringLiteral("Change Number of Cycles");
    StoreScheduleNumber(Document(), step, selectedSite_, field, value, typingSession_);
}

void InputPage::OnNumberFinished(QLineEdit* box) {
    // The next keystrokes in either box make a step of their own.
    ++typingSession_;
    const Site* site = Selected();
    if (!site) return;
    const int stored = box == interval_ ? site->printoutInterval : site->cycleCount;
    const int max = box == interval_ ? kMaxPrintoutInterval : kMaxCycles;
    bool ok = false;
    const int value = box->text().trimmed().toInt(&ok);
    std::string message;
    if (!ok) {
        message = "Please enter an integer.";
        box->setText(QString::number(stored));  // the box shows what is kept
    } else if (value < 1 || value > max) {
        // Kept as typed; the run makes do with it. The user is told.
        message = "Please enter an integer between 1 and " + std::to_string(max) + ".";
    }
    if (message.empty()) return;
    // Said once the focus has settled, not from inside the focus change.
    QTimer::singleShot(0, this, [message] { ruvola::Ui().ShowMessage(message); });
}

// ---- buttons ---------------------------------------------------------------

void InputPage::NewWell() {
    wells_->EndEditing();
    recorder_.Record(QStringLiteral("New Well"),
                     AddScheduleSite(Document().GetProject(), "<new site>", std::string()));
    Rebuild();
    wells_->scrollToBottom();
}

void InputPage::DeleteWells() {
    wells_->EndEditing();
    records_->EndEditing();
    Project& p = Document().GetProject();
    const std::vector<int> chosen = DeleteItemsDlg::ChooseSites(p, this);
    if (chosen.empty()) return;
    ProjectChanges changes;
    int selected = selectedSite_;
    for (int index : chosen) {  // highest first
        changes.push_back(RemoveSite(p, index));
        // The selected well stays selected while it is there.
        if (index == selected) {
            selected = -1;
        } else if (selected > index) {
            --selected;
        }
    }
    recorder_.Record(QStringLiteral("Delete Wells"), std::move(changes));
    selectedSite_ = selected;
    Rebuild();
}

void InputPage::NewPumpingRecord() {
    if (!Selected()) return;
    records_->EndEditing();
    recorder_.Record(QStringLiteral("New Pumping Record"),
                     AddScheduleRecord(Document().GetProject(), selectedSite_, 1.0));
    FillRecords();
    records_->scrollToBottom();
}

void InputPage::DeleteRecords() {
    const Site* site = Selected();
    if (!site) return;
    records_->EndEditing();
    QStringList items;
    for (int i = 0; i < ScheduleRecordCount(*site); ++i) {
        items << QStringLiteral("#%1: %2, %3")
                     .arg(i)
                     .arg(RecordText(ScheduleValue(*site, PumpingRecTD::kQ, i)),
                          RecordText(ScheduleValue(*site, PumpingRecTD::kDelt, i)));
    }
    const std::vector<int> chosen =
        DeleteItemsDlg::Choose(items, DeleteItemsDlg::kDefaultCaption, this);
    std::unique_ptr<ProjectChange> change;
    if (!chosen.empty())
        change = RemoveScheduleRecords(Document().GetProject(), selectedSite_, chosen);
    if (change) {
        recorder_.Record(QStringLiteral("Delete Records"), std::move(change));
    } else {
        // Closing the list counts as a change to the project even when
        // nothing was removed.
        Document().SetModifiedFlag(true);
    }
    FillRecords();
}

}  // namespace quarnet
