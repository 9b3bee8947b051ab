/*
 * Shows the results for the sites selected in a list as two read-only tables, a pumping schedule
 * and a stream depletion table, and opens charts of the same selection. Refresh rebuilds the list
 * from the project, has the volumes converted to the chosen unit and hands over to SelectSites,
 * which ends in Redraw. Unit, rounding and selection changes also lead to Redraw, which takes its
 * settings from the controls and its data from the project on each call. The controls must
 * therefore be built, and the volumes converted, before Redraw runs.
 */
#include "pages/output_page.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "charts/graph_dlg.h"
#include "charts/schedule_plot.h"
#include "common/user_interface.h"
#include "document/quorrel_doc.h"
#include "document/table_copy_setting.h"
#include "grid/grid_widget.h"
#include "grid/table_context_menu.h"
#include "pages/print_title.h"
#include "pages/schedule_output.h"
#include "project/project.h"
#include "shell/wait_cursor.h"

namespace quarnet {

using ruvola::Project;

namespace {

// Rounding to more places than a double holds changes nothing, and past
// about 300 places the rounding's scale overflows: more places than this
// count as this many.
constexpr int kMaxRoundingPlaces = 15;

// Makes a read-only table that starts with its single fixed heading row and no data rows. The
// column count has to match the heading list later given to SetHeadings, which drops headings that
// don't fit.
GridWidget* NewTable(const char* id, int columns, QWidget* parent) {
    auto* table = new GridWidget(parent);
    table->setObjectName(QString::fromLatin1(id));
    table->SetEditable(false);
    table->SetFixedRowCount(1);
    table->SetFixedColumnCount(0);
    // Printed pages repeat the first column, the periods or times.
    table->SetPrintRepeatedColumns(1);
    table->SetColumnCount(columns);
    table->SetRowCount(1);
    return table;
}

void SetHeadings(GridWidget& table, const QStringList& headings) {
    for (int c = 0; c < headings.size() && c < table.ColumnCount(); ++c)
        table.SetCellText(0, c, headings[c]);
}

}  // namespace

// BuildControls must come first, since the copy setting needs both tables and Refresh reads the
// list and the unit buttons. The closing Refresh fills the page, with the first site selected if
// the project has any.
OutputPage::OutputPage(CQuorrelDoc& doc, QWidget* parent)
    : SheetPage(doc, QStringLiteral("Output"), parent) {
    setObjectName(QStringLiteral("133"));
    BuildControls();
    FollowTableCopySetting(*schedule_, doc);
    FollowTableCopySetting(*depletion_, doc);
    Refresh(UpdateHint::RefreshAll);
}

OutputPage::~OutputPage() = default;

void OutputPage::BuildControls() {
    auto* page = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    auto* sitesLabel = new QLabel(QStringLiteral("Sites:"), this);
    sites_ = new QListWidget(this);
    sites_->setObjectName(QStringLiteral("1014"));
    sites_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    sites_->setMaximumWidth(220);
    sitesLabel->setBuddy(sites_);
    left->addWidget(sitesLabel);
    left->addWidget(sites_, 1);
    page->addLayout(left);

    // The tables take the width the page gains; the depletion table, which
    // has a row per printout, takes most of the height.
    auto* tables = new QVBoxLayout;
    schedule_ = NewTable("1005", 6, this);
    depletion_ = NewTable("1016", 4, this);
    tables->addWidget(schedule_, 2);
    tables->addWidget(depletion_, 3);
    page->addLayout(tables, 1);

    auto* right = new QVBoxLayout;
    auto* units = new QGroupBox(QStringLiteral("Output Units"), this);
    units->setObjectName(QStringLiteral("1036"));
    auto* unitsLayout = new QVBoxLayout(units);
    gallons_ = new QRadioButton(QStringLiteral("Gallons"), units);
    gallons_->setObjectName(QStringLiteral("1034"));
    acreFeet_ = new QRadioButton(QStringLiteral("Ac/Ft"), units);
    acreFeet_->setObjectName(QStringLiteral("1035"));
    // Checked before the first Refresh, which converts the project's volumes according to this
    // button, so the page starts in acre-feet.
    acreFeet_->setChecked(true);
    auto* unitGroup = new QButtonGroup(this);
    unitGroup->addButton(gallons_);
    unitGroup->addButton(acreFeet_);
    unitsLayout->addWidget(gallons_);
    unitsLayout->addWidget(acreFeet_);
    right->addWidget(units);

    auto* plot = new QPushButton(QStringLiteral("Plot"), this);
    plot->setObjectName(QStringLiteral("1017"));
    // Inside a dialog an auto-default button answers the Enter key, so Enter in the decimals box
    // could open charts.
    plot->setAutoDefault(false);
    right->addWidget(plot);

    auto* precision = new QGroupBox(QStringLiteral("Precision"), this);
    precision->setObjectName(QStringLiteral("1041"));
    auto* precisionLayout = new QVBoxLayout(precision);
    auto* placesRow = new QHBoxLayout;
    decimals_ = new QLineEdit(QString::number(decimalPlaces_), precision);
    decimals_->setObjectName(QStringLiteral("1039"));
    decimals_->setMaximumWidth(50);
    auto* placesLabel = new QLabel(QStringLiteral("decimal places"), precision);
    placesLabel->setObjectName(QStringLiteral("1042"));
    placesLabel->setBuddy(decimals_);
    placesRow->addWidget(decimals_);
    placesRow->addWidget(placesLabel);
    precisionLayout->addLayout(placesRow);
    noRounding_ = new QCheckBox(QStringLiteral("No Rounding"), precision);
    noRounding_->setObjectName(QStringLiteral("1040"));
    precisionLayout->addWidget(noRounding_);
    right->addWidget(precision);
    right->addStretch(1);
    page->addLayout(right);

    // The handlers use clicked and textEdited, which fire for the user's actions but not for
    // setChecked or setText. SetAcreFeet can therefore check a button without calling itself
    // again.
    connect(gallons_, &QRadioButton::clicked, this, [this] { SetAcreFeet(false); });
    connect(acreFeet_, &QRadioButton::clicked, this, [this] { SetAcreFeet(true); });
    connect(plot, &QPushButton::clicked, this, [this] { Plot(); });
    connect(decimals_, &QLineEdit::textEdited, this, &OutputPage::OnDecimalsEdited);
    connect(noRounding_, &QCheckBox::clicked, this, [this](bool checked) {
        decimals_->setEnabled(!checked);
        Redraw();
    });
    connect(sites_, &QListWidget::itemSelectionChanged, this, &OutputPage::Redraw);
}

// ---- Refresh and Redraw -----------------------------------------------------

void OutputPage::Refresh(UpdateHint) {
    Project& project = Document().GetProject();
    std::vector<int> rows = SelectedSites();
    {
        // Without the blocker, clearing the list could fire itemSelectionChanged and run Redraw on
        // a half-built list.
        const QSignalBlocker block(sites_);
        sites_->clear();
        for (const ruvola::Site& site : project.sites)
            sites_->addItem(QString::fromStdString(site.name));
    }
    project.ConvertVolumeUnits(acreFeet_->isChecked());
    // Drops rows past the end of the new list: with {1, 4} selected and three sites left, {1}
    // remains. If nothing remains, the first site is selected; a project without sites keeps an
    // empty selection.
    std::erase_if(rows, [this](int row) { return row >= sites_->count(); });
    if (rows.empty() && sites_->count() > 0) rows = {0};
    SelectSites(rows);
}

void OutputPage::showEvent(QShowEvent* event) {
    SheetPage::showEvent(event);
    // Wells renamed, added or deleted on the input page since the last
    // refresh: the list must name the project's sites.
    const Project& project = Document().GetProject();
    // The counts are compared first, so the loop can index the project's sites by list row. The
    // loop stops at the first differing name, and sites that changed places count as a difference
    // too.
    bool same = sites_->count() == static_cast<int>(project.sites.size());
    for (int i = 0; same && i < sites_->count(); ++i)
        same = sites_->item(i)->text().toStdString() == project.sites[static_cast<size_t>(i)].name;
    if (!same) Refresh(UpdateHint::RefreshAll);
}

QString OutputPage::VolumeUnits() const {
    return ResultVolumeUnits(Document().GetProject(), acreFeet_->isChecked());
}

// The number of places handed to the table writer, where -1 stands for no rounding. An entry of 20
// gives 15, while decimalPlaces_ itself stays 20.
int OutputPage::Precision() const {
    return noRounding_->isChecked() ? -1 : std::min(decimalPlaces_, kMaxRoundingPlaces);
}

void OutputPage::Redraw() {
    WaitCursor wait;
    // Skipped under No Rounding, when the box is disabled, so unusable text left in it raises no
    // message.
    if (!noRounding_->isChecked()) ReadDecimalPlaces();
    // The unit text comes first because the rate unit, both heading rows and the rate factor
    // derive from it; this keeps headings and figures in step.
    const QString u = VolumeUnits();
    const QString r = RateUnits(u);
    SetHeadings(*schedule_, ScheduleHeadings(u, r));
    SetHeadings(*depletion_, DepletionHeadings(u, r));
    WriteScheduleTables(*schedule_, *depletion_, Document().GetProject(), SelectedSites(),
                        Precision(), RateFactor(u));
    QStringList sites;
    for (int row : SelectedSites())
        sites << sites_->item(row)->text();
    schedule_->SetPrintTitle(PrintTitle(Document(), sites) + QStringLiteral(" (pumping schedule)"));
    depletion_->SetPrintTitle(PrintTitle(Document(), sites) +
                              QStringLiteral(" (stream depletion)"));
}

// On text that isn't a whole number, decimalPlaces_ keeps its last value, and Redraw goes on with
// that after the message.
void OutputPage::ReadDecimalPlaces() {
    bool ok = false;
    const int value = decimals_->text().trimmed().toInt(&ok);
    if (ok) {
        decimalPlaces_ = value;
    } else {
        ruvola::Ui().ShowMessage("Please enter an integer.");
    }
}

void OutputPage::OnDecimalsEdited(const QString& text) {
    // Nothing to show until the box holds a whole number again.
    bool ok = false;
    // Tested here before Redraw because ReadDecimalPlaces would show its message while the user is
    // still typing, for instance when the box is briefly empty.
    text.trimmed().toInt(&ok);
    if (ok) Redraw();
}

// The button is checked and the volumes converted before Redraw, which takes the unit from the
// button and the figures from the project. Checking it here also keeps the two in step when the
// call doesn't come from a click.
void OutputPage::SetAcreFeet(bool acreFeet) {
    (acreFeet ? acreFeet_ : gallons_)->setChecked(true);
    Document().GetProject().ConvertVolumeUnits(acreFeet);
    Redraw();
}

// ---- the site list ----------------------------------------------------------

std::vector<int> OutputPage::SelectedSites() const {
    std::vector<int> rows;
    for (const QModelIndex& index : sites_->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    // The selection model gives no sorted order; sorting makes rows picked as 3, then 1, come out
    // as {1, 3}, so tables, titles and charts follow list order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Replaces the whole selection, skipping rows outside the list; an empty `rows` clears it. With
// the list's signals blocked, the tables are redrawn once, by the call at the end.
void OutputPage::SelectSites(const std::vector<int>& rows) {
    {
        const QSignalBlocker block(sites_);
        QItemSelection selection;
        for (int row : rows) {
            if (row < 0 || row >= sites_->count()) continue;
            const QModelIndex index = sites_->model()->index(row, 0);
            selection.select(index, index);
        }
        sites_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        if (!rows.empty() && rows.front() >= 0 && rows.front() < sites_->count()) {
            // NoUpdate moves only the current row, the starting point for the keyboard, and leaves
            // the selection just made as it is.
            sites_->selectionModel()->setCurrentIndex(sites_->model()->index(rows.front(), 0),
                                                      QItemSelectionModel::NoUpdate);
        }
    }
    Redraw();
}

// ---- Plot and the tables' menus ---------------------------------------------

std::vector<GraphDlg*> OutputPage::Plot() {
    // With no site selected, the user is told what to choose and the caller gets an empty list of
    // windows.
    if (SelectedSites().empty()) {
        ruvola::Ui().ShowMessage(kPlotSelectionMessage);
        return {};
    }
    WaitCursor wait;
    const QString units = VolumeUnits();
    return OpenSchedulePlot(Document().GetProject(), SelectedSites(), RateFactor(units),
                            RateUnits(units), Document().ChartSettingsProject());
}

// Picks the table by keyboard focus: the schedule when it or a widget inside it has the focus,
// otherwise the depletion table, also when no widget has the focus.
GridWidget* OutputPage::PrintedTable() const {
    const QWidget* focus = QApplication::focusWidget();
    const bool onSchedule = focus && (focus == schedule_ || schedule_->isAncestorOf(focus));
    return onSchedule ? schedule_ : depletion_;
}

void OutputPage::contextMenuEvent(QContextMenuEvent* event) {
    // Pop-up 0 over the schedule table, pop-up 1 over the depletion table.
    // The tables show results, so Paste is left out of both menus, and so
    // is Select All, which has no handler here.
    RunTableContextMenu(this, event->globalPos(), {schedule_, depletion_},
                        {TableCommand::Paste, TableCommand::SelectAll});
    // Accepting the event keeps it from passing on to the parent widget, which could open a menu
    // of its own.
    event->accept();
}

}  // namespace quarnet
