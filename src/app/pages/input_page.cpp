#include "pages/input_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "common/user_interface.h"
#include "dialogs/delete_items_dlg.h"
#include "document/edit_recorder.h"
#include "document/quorrel_doc.h"
#include "document/schedule_edits.h"
#include "grid/cell_input.h"
#include "grid/grid_widget.h"
#include "grid/number_text.h"
#include "pages/page_controls.h"
#include "pages/schedule_wells_table.h"
#include "project/project.h"
#include "project/schedule_edits.h"
#include "project/site_edits.h"

namespace quarnet {

using ruvola::Project;
using ruvola::ProjectChange;
using ruvola::ProjectChanges;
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
    : SheetPage(doc, QStringLiteral("Pumping Record Input")),
      tables_(doc, *this, {TableCommand::SelectAll}) {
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

    WellsGrid::Hooks hooks;
    hooks.clicked = [this](int r, int) {
        if (r >= 1) SelectSite(r - 1);
    };
    // The well whose cell is edited becomes the selected one.
    hooks.editEnded = [this](int site) { SelectSite(site); };
    hooks.stored = [this](int site, const WellsColumn& column) { OnWellStored(site, column); };
    row->addWidget(tables_.BuildWells(wells::Layout(), area, std::move(hooks)).Table(), 1);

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
    records_ = tables_.BuildRecords(area, [this](int r, int c) { return OnRecordsEndEdit(r, c); });
    records_->SetFixedRowCount(1);
    records_->SetFixedColumnCount(0);
    records_->SetColumnCount(2);
    records_->SetRowCount(1);
    records_->SetCellText(0, 0, QStringLiteral("Pumping Rate (GPM)"));
    records_->SetCellText(0, 1, QStringLiteral("Time On"));
    // The schedule is two narrow columns: the table keeps its width and
    // only grows in height.
    records_->setFixedWidth(280);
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
    tables_.EndEditing();
    setFocus();
    Rebuild();
}

void InputPage::Rebuild() {
    tables_.Wells().Show();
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
    const int n = site ? ruvola::ScheduleRecordCount(*site) : 0;
    records_->BeginBulkUpdate();
    records_->SetRowCount(n + 1);
    for (int i = 0; i < n; ++i) {
        records_->SetCellText(i + 1, 0,
                              RecordText(ruvola::ScheduleValue(*site, PumpingRecTD::kQ, i)));
        records_->SetCellText(i + 1, 1,
                              RecordText(ruvola::ScheduleValue(*site, PumpingRecTD::kDelt, i)));
    }
    records_->EndBulkUpdate();
    records_->AutoSizeColumns();
}

// ---- the wells table -------------------------------------------------------

void InputPage::OnWellStored(int site, const WellsColumn& column) {
    if (column.kind == WellsColumn::Kind::Boundary) {
        // URF is offered only to a site that has it.
        const ruvola::Site& s = Document().GetProject().sites[static_cast<size_t>(site)];
        WellsTable()->SetDropDown(site + 1, wells::kBoundary,
                                  wells::BoundaryOptions(s.boundaryCondition));
    } else if (column.kind == WellsColumn::Kind::Name) {
        ShowSchedule();
    }
}

// ---- the records table -----------------------------------------------------

bool InputPage::OnRecordsEndEdit(int row, int col) {
    Project& p = Document().GetProject();
    const Site* site = Selected();
    const int index = row - 1;
    if (!site || index < 0 || index >= ruvola::ScheduleRecordCount(*site)) return false;
    const QString text = records_->CellText(row, col);
    if (text == tables_.RecordsEditStart()) return true;

    if (col != 0 && col != 1) return true;
    const CellNumber number = ReadWholeNumber(text, /*recordValue=*/true);
    if (!number.value) {
        tables_.RefuseRecord(number.problem);
        return false;
    }
    std::unique_ptr<ProjectChange> change;
    QString shown;
    QString step;
    if (col == 0) {
        // A negative rate puts water into the aquifer, as it always could.
        change =
            ruvola::ChangeScheduleValue(p, selectedSite_, PumpingRecTD::kQ, index, *number.value);
        shown = RecordText(ruvola::ScheduleValue(*site, PumpingRecTD::kQ, index));
        step = QStringLiteral("Edit Pumping Rate");
    } else {
        // The length is a whole number of time units: 2.7 is 2.
        if (std::fabs(*number.value) > kMaxRecordLength) {
            tables_.RefuseRecord(
                QStringLiteral("a record is held for at most %1 time units").arg(kMaxRecordLength));
            return false;
        }
        const int delt = static_cast<int>(*number.value);
        change = ruvola::ChangeScheduleValue(p, selectedSite_, PumpingRecTD::kDelt, index, delt);
        const double stored = ruvola::ScheduleValue(*site, PumpingRecTD::kDelt, index);
        shown = stored == ruvola::kMissingValue ? RecordText(stored)
                                                : QString::number(static_cast<long long>(stored));
        step = QStringLiteral("Edit Time On");
    }
    tables_.Notes().Taken();
    records_->SetCellText(row, col, shown);
    tables_.Recorder().Record(step, std::move(change));
    records_->AutoSizeColumn(col);
    return true;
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
            ruvola::ChangeSiteField(p, i, &Site::timeUnits, static_cast<ruvola::TimeUnits>(units)));
    }
    tables_.Recorder().Record(QStringLiteral("Change Time Unit"), std::move(changes));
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
    const int site = tables_.Wells().AddWell(
        [](Project& p) { return ruvola::AddScheduleSite(p, "<new site>", std::string()); });
    Rebuild();
    SelectSite(site);
    tables_.Wells().SelectRow(site);
}

void InputPage::DeleteWells() {
    records_->EndEditing();
    const std::optional<int> selected = tables_.Wells().DeleteWells(selectedSite_, this);
    if (!selected) return;
    selectedSite_ = *selected;
    Rebuild();
}

void InputPage::NewPumpingRecord() {
    if (!Selected()) return;
    records_->EndEditing();
    tables_.Recorder().Record(
        QStringLiteral("New Pumping Record"),
        ruvola::AddScheduleRecord(Document().GetProject(), selectedSite_, 1.0));
    FillRecords();
    records_->scrollToBottom();
}

void InputPage::DeleteRecords() {
    const Site* site = Selected();
    if (!site) return;
    records_->EndEditing();
    QStringList items;
    for (int i = 0; i < ruvola::ScheduleRecordCount(*site); ++i) {
        items << QStringLiteral("#%1: %2, %3")
                     .arg(i)
                     .arg(RecordText(ruvola::ScheduleValue(*site, PumpingRecTD::kQ, i)),
                          RecordText(ruvola::ScheduleValue(*site, PumpingRecTD::kDelt, i)));
    }
    const std::vector<int> chosen =
        DeleteItemsDlg::Choose(items, DeleteItemsDlg::kDefaultCaption, this);
    std::unique_ptr<ProjectChange> change;
    if (!chosen.empty())
        change = ruvola::RemoveScheduleRecords(Document().GetProject(), selectedSite_, chosen);
    if (change) {
        tables_.Recorder().Record(QStringLiteral("Delete Records"), std::move(change));
    } else {
        // Closing the list counts as a change to the project even when
        // nothing was removed.
        Document().SetModifiedFlag(true);
    }
    FillRecords();
}

}  // namespace quarnet
