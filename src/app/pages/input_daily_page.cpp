/*
 * Builds the input page from four stacked areas and carries edits between their controls and the
 * document's project. The selected site and the record kind decide which series the records table
 * shows: ShowKinds runs first, as it may correct the kind, then FillRecords binds the table to the
 * series. An edited record comes back through OnRecordsEndEdit, which turns the cell's place into
 * a date, writes the value and brings the volumes that depend on it up to date. The run period
 * controls each build a RunPeriod and hand it to ChangePeriod. An open cell edit must end before
 * the selection moves, because a stored value goes wherever the selection points.
 */
#include "pages/input_daily_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "common/user_interface.h"
#include "common/well_units.h"
#include "dialogs/custom_output_dlg.h"
#include "dialogs/set_properties.h"
#include "dialogs/urf_set_dlg.h"
#include "document/quorrel_doc.h"
#include "grid/cell_input.h"
#include "grid/grid_widget.h"
#include "grid/table_data_class.h"
#include "grid/table_place.h"
#include "pages/record_kinds.h"
#include "pages/wells_table.h"
#include "project/project_file_format.h"
#include "project/record_watch.h"
#include "project/site_edits.h"
#include "project/site_list_edits.h"
#include "shell/product_art.h"
#include "timeseries/errors.h"

namespace quarnet {

using ruvola::Project;
using ruvola::PumpingType;
using ruvola::RecordSeriesId;
using ruvola::RecordWatch;
using ruvola::RunPeriod;
using ruvola::Site;

namespace {

constexpr int kMinStoredWidth = 8;  // a stored width never hides a column

// Holds a flag for as long as it lives (the page's controls being set from
// the project must not be taken as the user's changes).
class FlagScope {
  public:
    // The old value is kept rather than assumed false, so that scopes can nest: an inner scope
    // that ends while an outer one lives leaves the flag true.
    explicit FlagScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = old_; }
    // A copy would put the old value back a second time, perhaps after the flag had been set
    // again.
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& flag_;
    bool old_;
};

void SetBold(QLabel& label) {
    QFont font = label.font();
    font.setBold(true);
    label.setFont(font);
}

// A label that wraps its text only when it has less room than the text
// needs on one line (a plain wrapping label asks for a narrower width and
// wraps even when the row has room to spare).
class WrappingLabel : public QLabel {
  public:
    explicit WrappingLabel(QWidget* parent) : QLabel(parent) { setWordWrap(true); }

    // Asks for the wider of the wrapped width and the full text on one line. If the wrapped hint
    // is 150 wide and the text needs 400, the layout is asked for 400 and squeezes the label only
    // when the row is short. The height stays that of the wrapped hint.
    QSize sizeHint() const override {
        const QSize wrapped = QLabel::sizeHint();
        const QMargins margins = contentsMargins();
        const int oneLine = fontMetrics().horizontalAdvance(text()) + margins.left() +
                            margins.right() + 2 * margin();
        return {std::max(wrapped.width(), oneLine), wrapped.height()};
    }
};

// An entry's index is the month counted from the start of the given year type, not from January.
// The project's run and ignore months use the same count, so the handlers store the index as it
// is.
void FillMonths(QComboBox& box, ruvola::YearType yearType) {
    box.clear();
    for (int m = 0; m < 12; ++m)
        box.addItem(QString::fromLatin1(ruvola::MonthAbbreviation(m, yearType)));
}

// Whether a run window can be saved and read back: both years in the years
// a project may use and no more than the longest period apart. Zero years
// stand for the period's, as the first time scale fills them in.
bool RunWindowFits(const Project& project, const RunPeriod& period) {
    const int start = period.runStartYear == 0 ? project.startYear : period.runStartYear;
    const int end = period.runEndYear == 0 ? project.endYear : period.runEndYear;
    const auto inRange = [](int year) { return year >= 0 && year <= ruvola::kMaxYear; };
    // The range checks come first, so the span is worked out only from years already known to be
    // in range. The comparison is strict: with a limit of 100, a start of 1950 would allow an end
    // of 2049 (99 apart) but not 2050.
    return inRange(start) && inRange(end) &&
           static_cast<long long>(end) - start < ruvola::kMaxPeriodYears;
}

}  // namespace

// The areas are built before Refresh, which writes to the controls in all of them. The call made
// here runs this class's Refresh, since a constructor does not reach overrides in a derived class.
InputDailyPage::InputDailyPage(CQuorrelDoc& doc)
    : SheetPage(doc, QStringLiteral("Input")), tables_(doc, *this) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildTop());
    // The extra height is shared between the two tables, half each.
    layout->addWidget(BuildWellsArea(), 1);
    layout->addWidget(BuildRecordsArea(), 1);
    layout->addWidget(BuildRunPeriod());
    Refresh(UpdateHint::RefreshAll);
}

// Defined here and not in the header because the unique_ptr to TableDataClass needs the complete
// type to delete it, and the header only declares that class.
InputDailyPage::~InputDailyPage() = default;

// ---- building the page -----------------------------------------------------

QWidget* InputDailyPage::BuildTop() {
    auto* top = new QWidget(this);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    // The first two labels hold the historical start and end years, which are short. The last two
    // hold the forecast texts that ShowYears fills in or leaves empty.
    for (size_t i = 0; i < yearLabels_.size(); ++i) {
        // The forecast texts ("Post-End Year: ... [average of years ...]")
        // can be longer than a small or scaled-up window is wide: they wrap
        // when the row is short of room, so that the buttons beside them and
        // the wells buttons below stay in reach.
        yearLabels_[i] = i < 2 ? new QLabel(top) : new WrappingLabel(top);
        SetBold(*yearLabels_[i]);
        row->addWidget(yearLabels_[i]);
        row->addSpacing(12);
    }
    row->addStretch(1);
    auto* properties = new QPushButton(QStringLiteral("Set Properties"), top);
    auto* custom = new QPushButton(QStringLiteral("Set Custom Output"), top);
    connect(properties, &QPushButton::clicked, this, &InputDailyPage::SetProperties);
    connect(custom, &QPushButton::clicked, this, &InputDailyPage::SetCustomOutput);
    row->addWidget(properties);
    row->addWidget(custom);
    return top;
}

QWidget* InputDailyPage::BuildWellsArea() {
    auto* area = new QWidget(this);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);

    WellsGrid::Hooks hooks;
    // Grid row 0 is the header, so row 1 is site 0 and a click on the header gives -1, which
    // selects nothing. The column widths are read on a click anywhere in the table, and this is
    // how widths the user has dragged reach the settings.
    hooks.clicked = [this](int r, int) {
        const int site = r - 1;
        if (site >= 0 && site != selectedSite_) SelectSite(site);
        StoreWellColumnWidths();
    };
    // A stored cell and a finished paste are told apart: OnWellStored puts off the rebuild while a
    // paste runs, and the pasted hook then does it once for all the cells.
    hooks.stored = [this](int site, const WellsColumn& column) { OnWellStored(site, column); };
    hooks.pasted = [this] { RebuildWellsTable(); };
    row->addWidget(tables_.BuildWells(ModifiedWellsLayout(), area, std::move(hooks)).Table(), 1);

    auto* side = new QVBoxLayout;
    auto* newWell = new QPushButton(QStringLiteral("New Well"), area);
    auto* deleteWells = new QPushButton(QStringLiteral("Delete Wells"), area);
    auto* urfs = new QPushButton(QStringLiteral("Set URFs"), area);
    connect(newWell, &QPushButton::clicked, this, &InputDailyPage::NewWell);
    connect(deleteWells, &QPushButton::clicked, this, &InputDailyPage::DeleteWells);
    connect(urfs, &QPushButton::clicked, this, &InputDailyPage::SetUrfs);
    side->addWidget(newWell);
    side->addWidget(deleteWells);
    side->addWidget(urfs);
    auto* picture = new QLabel(area);
    picture->setPixmap(AppIcon().pixmap(64, 64));
    picture->setAlignment(Qt::AlignCenter);
    side->addWidget(picture);
    side->addStretch(1);
    row->addLayout(side);
    return area;
}

QWidget* InputDailyPage::BuildRecordsArea() {
    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);

    auto* controls = new QHBoxLayout;
    kindBox_ = new QGroupBox(QStringLiteral("Pumping Record Calculation Data"), area);
    auto* radios = new QHBoxLayout(kindBox_);
    kindGroup_ = new QButtonGroup(this);
    // The button's id in the group is the record kind itself, so idClicked can call SetRecordKind
    // directly. kindButtons_ has room for 7 buttons, and kRecordKindCount must not go beyond that.
    for (int k = 0; k < kRecordKindCount; ++k) {
        auto* button = new QRadioButton(kindBox_);
        kindButtons_[static_cast<size_t>(k)] = button;
        kindGroup_->addButton(button, k);
        radios->addWidget(button);
    }
    radios->addStretch(1);
    connect(kindGroup_, &QButtonGroup::idClicked, this, &InputDailyPage::SetRecordKind);
    controls->addWidget(kindBox_, 1);

    // Shown for recharge sites; what is typed here is not kept.
    eomLabel_ = new QLabel(QStringLiteral("Initial EOM Storage:"), area);
    eomStorage_ = new QLineEdit(area);
    eomStorage_->setMaximumWidth(80);
    controls->addWidget(eomLabel_);
    controls->addWidget(eomStorage_);

    unitsLabel_ = new QLabel(QStringLiteral("Units:"), area);
    units_ = new QComboBox(area);
    units_->addItems({QStringLiteral("CFS"), QStringLiteral("GPM"), QStringLiteral("Ac-Ft")});
    connect(units_, &QComboBox::activated, this, &InputDailyPage::OnUnitsChosen);
    controls->addWidget(unitsLabel_);
    controls->addWidget(units_);
    column->addLayout(controls);

    recordsTitle_ = new QLabel(QStringLiteral("Pumping for <>"), area);
    column->addWidget(recordsTitle_);

    // The callback decides whether an edited cell is taken: false refuses the value. It reads
    // selectedSite_ and kind_ when it is called, not when the edit began, so both must still be
    // those of the edited cell.
    records_ = tables_.BuildRecords(area, [this](int r, int c) { return OnRecordsEndEdit(r, c); });
    records_->SetFixedRowCount(1);
    records_->SetFixedColumnCount(1);
    // One column for the row labels and twelve more, one for each month of the monthly layout.
    records_->SetColumnCount(13);
    records_->SetRowCount(1);
    records_->SetCellText(0, 0, QStringLiteral("Month/Year"));
    // The adapter works on the grid by reference, so the grid has to exist first. FillRecords and
    // OnRecordsEndEdit both rely on the adapter being there.
    adapter_ = std::make_unique<TableDataClass>(*records_, 0, 0);
    column->addWidget(records_, 1);
    return area;
}

QWidget* InputDailyPage::BuildRunPeriod() {
    auto* box = new QGroupBox(this);
    auto* row = new QHBoxLayout(box);
    runStartMonth_ = new QComboBox(box);
    runStartYear_ = new QComboBox(box);
    runEndYear_ = new QLineEdit(box);
    // The limit of four characters goes with the edit handlers, which act only on a text of
    // exactly four.
    runEndYear_->setMaxLength(4);
    runEndYear_->setMaximumWidth(60);
    ignoreCheck_ = new QCheckBox(box);
    ignoreMonth_ = new QComboBox(box);
    ignoreYear_ = new QLineEdit(box);
    ignoreYear_->setMaxLength(4);
    ignoreYear_->setMaximumWidth(60);

    row->addWidget(new QLabel(QStringLiteral("Run Start:"), box));
    row->addWidget(runStartMonth_);
    row->addWidget(runStartYear_);
    row->addWidget(new QLabel(QStringLiteral("To"), box));
    row->addWidget(runEndYear_);
    row->addSpacing(16);
    row->addWidget(ignoreCheck_);
    row->addWidget(new QLabel(QStringLiteral("Ignore pumping/recharge after:"), box));
    row->addWidget(ignoreMonth_);
    row->addWidget(ignoreYear_);
    row->addSpacing(16);
    auto* note = new QLabel(
        QStringLiteral("RUN YEARS PAST SYNTHESIZED YEARS ASSUMED TO HAVE NO WELL CU/RECHARGE"),
        box);
    note->setWordWrap(true);
    row->addWidget(note, 1);

    // These signals come from the user's actions only: activated, textEdited and clicked are not
    // sent when the code sets an index, a text or a check mark. Signals such as
    // currentIndexChanged or textChanged would also fire while ShowRunPeriod fills the controls.
    connect(runStartYear_, &QComboBox::activated, this, &InputDailyPage::OnRunStartYear);
    connect(runStartMonth_, &QComboBox::activated, this, &InputDailyPage::OnRunStartMonth);
    connect(runEndYear_, &QLineEdit::textEdited, this, &InputDailyPage::OnRunEndEdited);
    connect(ignoreCheck_, &QCheckBox::clicked, this, &InputDailyPage::OnIgnoreClicked);
    connect(ignoreMonth_, &QComboBox::activated, this, &InputDailyPage::OnIgnoreMonth);
    connect(ignoreYear_, &QLineEdit::textEdited, this, &InputDailyPage::OnIgnoreYearEdited);
    return box;
}

// The page can be shown many times, for instance when its window is restored, but the question
// about a new project is put only at the first showing.
void InputDailyPage::showEvent(QShowEvent* event) {
    SheetPage::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    // A new project has no period yet: ask for it once the window is up.
    if (Document().GetProject().startYear == 0) {
        // A zero timer runs once control is back in the event loop, so no dialog opens inside the
        // show event. With the page as its context, the call is dropped if the page is destroyed
        // first.
        QTimer::singleShot(0, this, &InputDailyPage::ShowNewProject);
    }
}

// ---- showing the project ---------------------------------------------------

Site* InputDailyPage::Selected() {
    // The pointer returned leads into the project's own list of sites. Fetch it again after sites
    // are added or deleted instead of keeping it. Null means that no valid site is selected.
    auto& sites = Document().GetProject().sites;
    if (selectedSite_ < 0 || selectedSite_ >= static_cast<int>(sites.size())) return nullptr;
    return &sites[static_cast<size_t>(selectedSite_)];
}

void InputDailyPage::Refresh(UpdateHint) {
    // An edit still open is stored first, then the page takes the focus.
    tables_.EndEditing();
    setFocus();
    ShowYears();
    ShowRunPeriod();
    RebuildWellsTable();
    ApplyWellColumnWidths();
}

// An empty forecast label means there is no such stretch to describe, and the text is cleared so
// that nothing from an earlier state of the project remains.
void InputDailyPage::ShowYears() {
    const Project& p = Document().GetProject();
    yearLabels_[0]->setText(QStringLiteral("Start Year: %1").arg(p.DisplayHistoricalStartYear()));
    yearLabels_[1]->setText(QStringLiteral("End Year: %1").arg(p.historicalEndYear));
    yearLabels_[2]->setText(p.presynthLabel.empty()
                                ? QString()
                                : QStringLiteral("Pre-Start Year: %1 [%2]")
                                      .arg(p.DisplayStartYear())
                                      .arg(QString::fromStdString(p.presynthLabel)));
    yearLabels_[3]->setText(p.synthLabel.empty() ? QString()
                                                 : QStringLiteral("Post-End Year: %1 [%2]")
                                                       .arg(p.endYear)
                                                       .arg(QString::fromStdString(p.synthLabel)));
}

void InputDailyPage::ShowRunPeriod() {
    FlagScope scope(showing_);
    const Project& p = Document().GetProject();
    runStartYear_->clear();
    for (int year = p.DisplayStartYear(); year <= p.endYear; ++year)
        runStartYear_->addItem(QString::number(year));
    FillMonths(*runStartMonth_, p.viewYearMode);
    FillMonths(*ignoreMonth_, p.viewYearMode);
    // The index is an offset from startYear, and OnRunStartYear turns it back with startYear plus
    // index, so the two must change together. With a startYear of 1950, a run start of 1953 is
    // index 3, the fourth entry. A year outside the list leaves the box without a choice.
    const int startIndex = p.runStartYear - p.startYear;
    runStartYear_->setCurrentIndex(
        startIndex >= 0 && startIndex < runStartYear_->count() ? startIndex : -1);
    runStartMonth_->setCurrentIndex(p.runStartMonth >= 0 && p.runStartMonth < 12 ? p.runStartMonth
                                                                                 : -1);
    runEndYear_->setText(QString::number(p.runEndYear));
    ignoreMonth_->setCurrentIndex(p.runIgnoreMonth >= 0 && p.runIgnoreMonth < 12 ? p.runIgnoreMonth
                                                                                 : -1);
    ignoreYear_->setText(QString::number(p.runIgnoreYear));
    ignoreCheck_->setChecked(p.useRunIgnoreYear);
}

// Puts the selection and the record kind back in range before anything reads them, so it can
// follow any change to the sites.
void InputDailyPage::RebuildWellsTable() {
    const int sites = static_cast<int>(Document().GetProject().sites.size());
    tables_.Wells().Show();
    // An index past the end is first dropped to none, and none then becomes the first site if
    // there is one. With site 4 selected and only 4 sites left, the selection goes to -1 and then
    // to 0. With no sites it stays at -1.
    if (selectedSite_ >= sites) selectedSite_ = -1;
    if (selectedSite_ < 0 && sites > 0) selectedSite_ = 0;
    // The number of kinds depends on the site's pumping type, so a kind that was valid before a
    // type change may not exist now.
    if (kind_ >= RecordKindsOf(Selected() ? Selected()->pumpingType : PumpingType::Irrigation))
        kind_ = 0;
    ShowKinds();
    FillRecords();
}

void InputDailyPage::ApplyWellColumnWidths() {
    const std::vector<int>& widths = Document().Settings().wellColumnWidths;
    GridWidget& table = *WellsTable();
    if (widths.empty()) {
        table.AutoSizeColumns();
        return;
    }
    // The stored list and the table can differ in length, as the columns may have changed since
    // the widths were stored. With 10 widths and 12 columns, the first 10 are set and the last two
    // keep the width they have.
    const int n = std::min(static_cast<int>(widths.size()), table.ColumnCount());
    for (int c = 0; c < n; ++c)
        table.SetColumnWidth(c, std::max(widths[static_cast<size_t>(c)], kMinStoredWidth));
}

void InputDailyPage::StoreWellColumnWidths() {
    std::vector<int>& widths = Document().Settings().wellColumnWidths;
    widths.clear();
    for (int c = 0; c < WellsTable()->ColumnCount(); ++c)
        widths.push_back(WellsTable()->ColumnWidth(c));
}

// Sets captions, visibility and title from the site's type, the kind and the program's well unit.
// It can change kind_, so it has to run before FillRecords; otherwise the table could show a kind
// whose button is hidden.
void InputDailyPage::ShowKinds() {
    FlagScope scope(showing_);
    const Site* site = Selected();
    const PumpingType type = site ? site->pumpingType : PumpingType::Irrigation;
    const bool recharge = type == PumpingType::Recharge;
    kindBox_->setTitle(recharge ? QStringLiteral("Recharge Record Calculation Data")
                                : QStringLiteral("Pumping Record Calculation Data"));
    const bool acreFeet = ruvola::WellUnits() == static_cast<int>(ruvola::WellUnit::AcFt);
    // Kind 3 of a pumping well has no button in acre-feet, so the page falls back to the first
    // kind. For recharge sites kind 3 is not affected by the unit.
    if (!recharge && acreFeet && kind_ == 3) kind_ = 0;
    for (int k = 0; k < kRecordKindCount; ++k) {
        QRadioButton* button = kindButtons_[static_cast<size_t>(k)];
        const QString caption = RecordKindCaption(type, k);
        button->setText(caption);
        // Days On means nothing for a well pumping in acre-feet.
        button->setVisible(!caption.isEmpty() && !(!recharge && k == 3 && acreFeet));
        // In an exclusive group the checked button cannot be unchecked by hand: that call has no
        // effect, and the old button is cleared when the loop checks the new one.
        button->setChecked(k == kind_);
    }
    eomLabel_->setVisible(recharge);
    eomStorage_->setVisible(recharge);
    // The unit can be chosen only for kind 1 of a pumping site. In the other cases the label and
    // the box are hidden together.
    const bool units = site && !recharge && kind_ == 1;
    unitsLabel_->setVisible(units);
    units_->setVisible(units);
    const int code = ruvola::WellUnits();
    units_->setCurrentIndex(code >= 0 && code < units_->count() ? code : -1);
    recordsTitle_->setText(RecordsTitle(site, kind_, code));
}

QString InputDailyPage::RecordsTitleText() const {
    return recordsTitle_->text();
}

// Binds the records table to the series of the selected site and kind, in a daily or monthly
// layout. OnRecordsEndEdit later compares the adapter's series with the selected one, so this must
// run after each change of selection.
void InputDailyPage::FillRecords() {
    Project& p = Document().GetProject();
    Site* site = Selected();
    // Kept so that OnRecordsEndEdit can work out the year of a row. It must match the first year
    // given to UpdateTableForYears below.
    tableFirstYear_ = p.DisplayStartYear();
    adapter_->SetHistoricalRange(p.DisplayHistoricalStartYear(), p.historicalEndYear);
    ruvola::TimeData* series = site ? RecordSeries(*site, kind_) : nullptr;
    try {
        if (!series) {
            // No site: an empty table, never the records of a site now gone.
            adapter_->UpdateTable(TableDataClass::kMonthly, p.viewYearMode, nullptr, -1);
            return;
        }
        const int layout = IsDailyLayout(RecordUnits(p.timeUnits), site->pumpingType, kind_)
                               ? TableDataClass::kDaily
                               : TableDataClass::kMonthly;
        const int item = RecordItem(site->pumpingType, kind_);
        // The same records shown again (after an edit elsewhere, a save):
        // the user stays where they were.
        const bool same = adapter_->Series() == series && adapter_->Item() == item &&
                          adapter_->TimeMode() == layout;
        // The place is read before the update, which fills the table anew, and is put back after
        // it. A change of series, item or layout starts from a fresh place, because the old one
        // would point at other data.
        const TablePlace place = same ? TablePlace::Of(*records_) : TablePlace();
        adapter_->UpdateTableForYears(layout, p.viewYearMode, series, item, tableFirstYear_,
                                      p.endYear);
        place.RestoreTo(*records_);
    } catch (const std::exception&) {
        // A series without a time scale cannot be shown; the table stays
        // as far as it got.
    }
}

// ---- selection -------------------------------------------------------------

void InputDailyPage::SelectSite(int site) {
    const int count = static_cast<int>(Document().GetProject().sites.size());
    if (site < 0 || site >= count) return;
    // Ends the edit while selectedSite_ still names the old site. If the selection moved first,
    // the typed value would be checked and stored against the new one.
    records_->EndEditing();
    selectedSite_ = site;
    kind_ = 0;
    ShowKinds();
    FillRecords();
}

void InputDailyPage::SetRecordKind(int kind) {
    // Choosing the kind already shown does nothing, so an open edit and the user's place in the
    // table are left alone.
    if (showing_ || kind == kind_ || kind < 0 || kind >= kRecordKindCount) return;
    // As in SelectSite, an open edit has to be stored under the old kind before kind_ changes.
    records_->EndEditing();
    kind_ = kind;
    ShowKinds();
    FillRecords();
}

void InputDailyPage::OnUnitsChosen(int index) {
    // The unit is the program's, not the project's: no step, no change mark.
    ruvola::SetWellUnits(index);
    // The records are not filled again: the unit box is on show only for kind 1, and ShowKinds
    // resets only kind 3, so the choice leaves the kind as it is.
    ShowKinds();
}

// ---- the wells table -------------------------------------------------------

void InputDailyPage::OnWellStored(int site, const WellsColumn& column) {
    // Storing a name selects the site but keeps the record kind, unlike a change of type, which
    // goes back to the first kind.
    if (column.kind == WellsColumn::Kind::Name) selectedSite_ = site;
    if (column.kind == WellsColumn::Kind::Type) {
        // Its records are of another kind now: the first is shown.
        selectedSite_ = site;
        kind_ = 0;
    }
    // A paste shows the table again once, at its end.
    if (!tables_.Recorder().Pasting()) RebuildWellsTable();
}

// ---- the records table -----------------------------------------------------

bool InputDailyPage::OnRecordsEndEdit(int row, int col) {
    // Checks the typed text, finds its date, writes it, updates the volumes and records one undo
    // step, in that order. Each check before the watch returns with the project untouched. Later
    // failures have to be undone through the watch.
    Project& p = Document().GetProject();
    Site* site = Selected();
    if (!site) return true;
    ruvola::TimeData* series = RecordSeries(*site, kind_);
    // The table must show the selected site's records still; a value is
    // never written into records the table no longer belongs to.
    if (!series || adapter_->Series() != series) return false;
    const QString text = records_->CellText(row, col);
    if (text == tables_.RecordsEditStart()) return true;  // nothing typed: "---" stays missing
    const CellNumber number = ReadWholeNumber(text, /*recordValue=*/true);
    QString problem = number.problem;
    // The value's range is checked only when a number was read, otherwise the reader's own problem
    // stands. A reading with neither a value nor a problem goes on to the adapter.
    if (number.value) problem = RecordValueProblem(site->pumpingType, kind_, *number.value);
    if (!problem.isEmpty()) {
        tables_.RefuseRecord(problem);
        return false;
    }

    const bool daily = adapter_->TimeMode() == TableDataClass::kDaily;
    // In the daily layout each year takes 12 rows and the columns are days; in the monthly layout
    // each year is one row and the columns are months. With a first year of 1950, daily row 15,
    // column 10 gives 1951, month index 2, day index 9. Monthly row 3, column 5 gives 1952, month
    // index 4 and a day of -1.
    const int label = tableFirstYear_ + (daily ? (row - 1) / 12 : row - 1);
    const int m = daily ? (row - 1) % 12 : col - 1;
    const int d = daily ? col - 1 : -1;
    if (row < 1 || m < 0 || m > 11) return false;
    const ruvola::YearType yearType = p.viewYearMode;
    // The row's label is a year of the chosen type, while the series is addressed by calendar
    // year. When that type does not begin in January, months under one label fall in two calendar
    // years.
    const int calendarYear = ruvola::CalendarYearOfMonth(m, label, yearType);
    if (calendarYear < series->FirstYear() || calendarYear > series->LastYear()) return false;

    const bool recharge = site->pumpingType == PumpingType::Recharge;
    // The watch must be set on everything the edit may write before the first write. It is the
    // source of both the undo step and the way back if the result cannot be held, so a volume left
    // out here would escape both.
    RecordWatch watch(p, selectedSite_);
    if (kind_ == 0) {
        watch.Watch(RecordSeriesId::Pumping, ruvola::PumpingRecTD::kQ, calendarYear);
    } else {
        watch.Watch(recharge ? RecordSeriesId::Recharge : RecordSeriesId::Well,
                    RecordItem(site->pumpingType, kind_), calendarYear);
        // The volumes brought up to date: this month and, after a storage
        // change, the next one.
        watch.Watch(RecordSeriesId::Pumping, ruvola::PumpingRecTD::kQ, calendarYear);
        // The next month may lie in another calendar year, as with December and January under one
        // label, so its year is worked out separately. The last month of the label year has no
        // following month here.
        if (m < 11) {
            watch.Watch(RecordSeriesId::Pumping, ruvola::PumpingRecTD::kQ,
                        ruvola::CalendarYearOfMonth(m + 1, label, yearType));
        }
    }
    try {
        adapter_->CommitCellEdit(row, col);
        // Runs after the commit because the volumes are worked out from the value just written.
        // For kind 0 the volume itself was typed, so there is nothing to derive.
        if (kind_ != 0) UpdatePumpingVolumes(*site, yearType, p.timeUnits, kind_, label, m, d);
    } catch (const std::exception&) {
        // A date the records cannot take: what was written stays written.
    }
    adapter_->SetModified(false);
    if (watch.WroteNonFinite()) {
        // The value, or the volume worked out from it, is beyond what a
        // record can hold: the edit is refused.
        watch.Restore();
        tables_.RefuseRecord(
            QStringLiteral("the volume worked out from %1 is beyond what a record can hold")
                .arg(text.trimmed()));
        return false;
    }
    tables_.Notes().Taken();
    tables_.Recorder().Record(QStringLiteral("Edit ") + RecordKindCaption(site->pumpingType, kind_),
                              watch.Finish());
    return true;
}

// ---- the run period --------------------------------------------------------

bool InputDailyPage::ChangePeriod(const RunPeriod& period, bool refit, const QString& text) {
    // The one way by which the run period controls reach the project. The callers pass refit as
    // true when a year or the ignore switch changes and as false when only a month does.
    Project& p = Document().GetProject();
    if (!RunWindowFits(p, period)) {
        ruvola::Ui().ShowMessage("The run period cannot span more than " +
                                 std::to_string(ruvola::kMaxPeriodYears) + " years.");
        return false;
    }
    tables_.Recorder().Record(text, ruvola::ChangeRunPeriod(p, period, refit));
    return true;
}

void InputDailyPage::OnRunStartYear(int index) {
    if (showing_ || index < 0) return;
    const Project& p = Document().GetProject();
    RunPeriod period = RunPeriod::Of(p);
    period.runStartYear = p.startYear + index;
    // The box already shows the user's choice when the change is refused, so the controls are set
    // from the project again.
    if (!ChangePeriod(period, true, QStringLiteral("Change Run Start"))) ShowRunPeriod();
}

void InputDailyPage::OnRunStartMonth(int index) {
    if (showing_ || index < 0) return;
    RunPeriod period = RunPeriod::Of(Document().GetProject());
    period.runStartMonth = index;
    ChangePeriod(period, false, QStringLiteral("Change Run Start"));
}

void InputDailyPage::OnRunEndEdited(const QString& text) {
    // Nothing is checked until the year has its four digits.
    if (showing_ || text.size() != 4) return;
    // The text is left as typed when the year is refused, so the user can correct it in place.
    const Project& p = Document().GetProject();
    const int year = LeadingInteger(text);
    if (year < p.DisplayStartYear()) {
        ruvola::Ui().ShowMessage("End year must be greater than start year.");
        return;
    }
    RunPeriod period = RunPeriod::Of(p);
    period.runEndYear = year;
    ChangePeriod(period, true, QStringLiteral("Change Run End"));
}

void InputDailyPage::OnIgnoreClicked(bool checked) {
    if (showing_) return;
    RunPeriod period = RunPeriod::Of(Document().GetProject());
    period.useRunIgnoreYear = checked;
    ChangePeriod(period, true, QStringLiteral("Change Ignore Date"));
}

void InputDailyPage::OnIgnoreMonth(int index) {
    if (showing_ || index < 0) return;
    RunPeriod period = RunPeriod::Of(Document().GetProject());
    period.runIgnoreMonth = index;
    // Choosing a month also switches the ignore date on. Both go into the same step, so one undo
    // takes back both.
    period.useRunIgnoreYear = true;
    // The box is checked only once the project has taken the change. setChecked does not send
    // clicked, so OnIgnoreClicked is not called and no second step is recorded.
    if (ChangePeriod(period, false, QStringLiteral("Change Ignore Date")))
        ignoreCheck_->setChecked(true);
}

void InputDailyPage::OnIgnoreYearEdited(const QString& text) {
    if (showing_ || text.size() != 4) return;
    const Project& p = Document().GetProject();
    const int year = LeadingInteger(text);
    if (year < p.DisplayStartYear()) {
        ruvola::Ui().ShowMessage("Ignore year must be greater than start year.");
        return;
    }
    RunPeriod period = RunPeriod::Of(p);
    period.runIgnoreYear = year;
    period.useRunIgnoreYear = true;
    if (ChangePeriod(period, true, QStringLiteral("Change Ignore Date")))
        ignoreCheck_->setChecked(true);
}

// ---- buttons ---------------------------------------------------------------

void InputDailyPage::NewWell() {
    // AddWell hands back the index of the new site, which becomes the selection. The row is
    // selected only after the rebuild, when the table has a row for it.
    selectedSite_ = tables_.Wells().AddWell(
        [](Project& p) { return ruvola::AddSite(p, "<new site>", std::string()); });
    kind_ = 0;
    RebuildWellsTable();
    tables_.Wells().SelectRow(selectedSite_);
}

void InputDailyPage::DeleteWells() {
    // The open record edit is stored while the site indexes still mean what they did. Once sites
    // are deleted, the same index could name another site.
    records_->EndEditing();
    if (!tables_.Wells().DeleteWells(selectedSite_, this)) return;
    // The first site is selected again, as after any rebuild without one.
    selectedSite_ = -1;
    RebuildWellsTable();
}

void InputDailyPage::SetUrfs() {
    if (!Selected()) return;
    records_->EndEditing();
    Project& p = Document().GetProject();
    const int site = selectedSite_;
    Site& s = p.sites[static_cast<size_t>(site)];
    // Copies of the lists as they were before the dialog, which is given the project itself and
    // writes to it directly.
    std::vector<double> daily = s.dailyUrf;
    std::vector<double> monthly = s.monthlyUrf;
    URFSetDlg dialog(p, site, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The dialog wrote the lists into the site: make that a step.
    std::swap(daily, s.dailyUrf);
    // After the two swaps the site holds its old lists again and the local ones hold the new.
    // ChangeUrfs then starts from the state before the dialog, so the step has the old lists to go
    // back to.
    std::swap(monthly, s.monthlyUrf);
    tables_.Recorder().Record(QStringLiteral("Set URFs"),
                              ruvola::ChangeUrfs(p, site, std::move(daily), std::move(monthly)));
}

void InputDailyPage::SetCustomOutput() {
    // An open wells edit is stored first, so that it becomes its own step ahead of this one and is
    // not lost when the table is rebuilt.
    WellsTable()->EndEditing();
    CustomOutputDlg dialog(Document().GetProject().customOutputs, this);
    if (dialog.exec() != QDialog::Accepted) return;
    tables_.Recorder().Record(
        QStringLiteral("Set Custom Output"),
        ruvola::ChangeCustomOutputs(Document().GetProject(), dialog.Columns()));
    RebuildWellsTable();
    // These automatic widths do not go into the settings at once. They are stored at the next
    // click in the wells table.
    WellsTable()->AutoSizeColumns();
}

namespace {

// One hook shared by all pages of the program. As a local static it is created on first use, so it
// can be set at any point, even during the start-up of other static objects.
InputDailyPage::NewProjectHook& NewProjectHookSlot() {
    static InputDailyPage::NewProjectHook hook;
    return hook;
}

}  // namespace

void InputDailyPage::SetNewProjectHook(NewProjectHook hook) {
    NewProjectHookSlot() = std::move(hook);
}

void InputDailyPage::ShowNewProject() {
    // A hook replaces the dialog entirely. An empty one tests as false, which is why setting an
    // empty hook brings the dialog back.
    if (NewProjectHookSlot()) {
        NewProjectHookSlot()(Document(), this);
    } else {
        SetProperties();
    }
}

void InputDailyPage::SetProperties() {
    // Edits in both tables are stored before the dialog opens, so it starts from a project that
    // already holds what the user typed.
    WellsTable()->EndEditing();
    records_->EndEditing();
    SetProjectProperties(Document(), this);
}

}  // namespace quarnet
