/*
 * Shows a project's computed output as a table for the sites and years picked in two lists, and
 * saves, exports, prints or plots it. Refresh loads the saved settings into the boxes, refills the
 * lists and ends in Redraw. Most controls lead to Redraw too: it saves the settings, turns the
 * boxes into export options and has a writer fill the grid. Export builds the same options but
 * hands them to WriteExport, while Save To File and Print take the grid as it stands. Sites and
 * years are passed to the writers as row numbers, so the lists must keep the order of the names
 * and labels they were filled from.
 */
#include "pages/output_daily_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "charts/graph_dlg.h"
#include "charts/modified_plot.h"
#include "common/user_interface.h"
#include "dialogs/file_dialogs.h"
#include "document/document_edit.h"
#include "document/quorrel_doc.h"
#include "document/table_copy_setting.h"
#include "formats/workbook_format.h"
#include "formats/write_export.h"
#include "grid/grid_widget.h"
#include "grid/output_grid_target.h"
#include "grid/table_context_menu.h"
#include "output/output_items.h"
#include "output/output_layout.h"
#include "pages/page_controls.h"
#include "pages/print_title.h"
#include "project/import/set_year_type.h"
#include "shell/file_names.h"
#include "shell/tip_manager.h"
#include "shell/wait_cursor.h"

namespace quarnet {

using ruvola::Project;
using ruvola::YearType;

namespace {

// Rounding to more places than a double holds changes nothing, and past
// about 300 places the rounding's scale overflows and every value would be
// lost: more places than this count as this many.
constexpr int kMaxDailyRoundingPlaces = 15;

const char* const kSyncText = "OUTPUT IS OUT OF SYNC";

// The menu commands of the table's pop-up that this page handles.
constexpr int kCopyId = 32831;
constexpr int kSelectAllId = 32794;
constexpr int kPrintId = 32839;

QCheckBox* NewCheckBox(const QString& text, const char* id, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(id));
    return box;
}

QListWidget* NewList(const char* id, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(id));
    // Several rows can be picked with Ctrl or Shift, in any order; SelectedRows sorts them back
    // into list order.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setUniformItemSizes(true);
    return list;
}

// The text is exactly a whole number written the plain way: "2" and "-1",
// not "", "-", "02", "+2" or "2a".
bool IsExactInteger(const QString& text, int& value) {
    // The number is printed back and compared: "02" parses to 2, prints as "2" and so fails. The
    // caller's value is overwritten even when the answer is false, with 0 if the text did not
    // parse at all.
    bool ok = false;
    value = text.toInt(&ok);
    return ok && QString::number(value) == text;
}

}  // namespace

// The order matters: the tips, the copy setting and Refresh all use widgets that BuildControls
// creates. Refresh comes last and fills the lists and the table, provided the project has a site.
OutputDailyPage::OutputDailyPage(CQuorrelDoc& doc, QWidget* parent)
    : SheetPage(doc, QStringLiteral("Output"), parent) {
    setObjectName(QStringLiteral("137"));
    BuildControls();
    AddTips();
    FollowTableCopySetting(*table_, doc);
    Refresh();
}

OutputDailyPage::~OutputDailyPage() = default;

void OutputDailyPage::BuildControls() {
    // Lists on the left; options, the table and the buttons on the right. The
    // table takes whatever room the page gains.
    auto* page = new QHBoxLayout(this);

    auto* lists = new QVBoxLayout;
    auto* itemsLabel = new QLabel(QStringLiteral("Output For Well/Recharge Sites:"), this);
    items_ = NewList("1024", this);
    itemsLabel->setBuddy(items_);
    auto* yearsLabel = new QLabel(QStringLiteral("Years"), this);
    years_ = NewList("1025", this);
    yearsLabel->setBuddy(years_);
    lists->addWidget(itemsLabel);
    lists->addWidget(items_, 3);
    lists->addWidget(yearsLabel);
    lists->addWidget(years_, 2);
    auto* listsBox = new QWidget(this);
    // Setting the layout makes the lists and labels children of listsBox, so the width limit below
    // holds for them and for the scale box added to the same layout later.
    listsBox->setLayout(lists);
    listsBox->setMaximumWidth(260);
    page->addWidget(listsBox);

    auto* right = new QVBoxLayout;
    page->addLayout(right, 1);
    auto* options = new QHBoxLayout;
    right->addLayout(options);

    // The year type follows the project; its buttons stay hidden.
    auto* yearBox = new QGroupBox(QStringLiteral("Year"), this);
    yearBox->setObjectName(QStringLiteral("yearGroup"));
    auto* yearLayout = new QVBoxLayout(yearBox);
    yearTypes_ = new QButtonGroup(this);
    const std::pair<const char*, const char*> yearButtons[] = {
        {"Calendar", "1014"}, {"Irrigation", "1015"}, {"USGS", "1016"}};
    // The button ids 0 to 2 are cast straight to YearType on a click, and Refresh finds the button
    // by the project's year type as a number. The order of the array above must therefore follow
    // the enum's values.
    for (int t = 0; t < 3; ++t) {
        auto* button = new QRadioButton(QString::fromLatin1(yearButtons[t].first), yearBox);
        button->setObjectName(QString::fromLatin1(yearButtons[t].second));
        yearTypes_->addButton(button, t);
        yearLayout->addWidget(button);
    }
    yearTypes_->button(0)->setChecked(true);
    yearBox->hide();
    options->addWidget(yearBox);
    connect(yearTypes_, &QButtonGroup::idClicked, this,
            [this](int id) { SetYearType(static_cast<YearType>(id)); });

    // The scale goes under the lists, its buttons side by side: the page then
    // fits a narrower window (a small or scaled-up screen) with every button
    // in reach.
    auto* scaleBox = new QGroupBox(QStringLiteral("Scale"), this);
    auto* scaleLayout = new QHBoxLayout(scaleBox);
    monthly_ = new QRadioButton(QStringLiteral("Monthly"), scaleBox);
    monthly_->setObjectName(QStringLiteral("1012"));
    daily_ = new QRadioButton(QStringLiteral("Daily"), scaleBox);
    daily_->setObjectName(QStringLiteral("1017"));
    monthly_->setChecked(true);
    scaleLayout->addWidget(monthly_);
    scaleLayout->addWidget(daily_);
    scaleLayout->addStretch();
    lists->addWidget(scaleBox);
    // The two buttons share a parent, so Qt unticks one when the other is chosen. The clicked
    // signal comes from the pressed button alone, which gives one redraw for a choice; toggled
    // would come from both.
    for (QRadioButton* button : {monthly_, daily_}) {
        connect(button, &QRadioButton::clicked, this, [this] { Redraw(); });
    }

    auto* displayBox = new QGroupBox(QStringLiteral("Display Options"), this);
    auto* grid = new QGridLayout(displayBox);
    showDiversion_ =
        NewCheckBox(QStringLiteral("Show CU of Ground Water/Net Recharge Data"), "1043", this);
    showDepletion_ = NewCheckBox(QStringLiteral("Show Depletion/Accretion Data"), "1044", this);
    showDiversion_->setChecked(true);
    showDepletion_->setChecked(true);
    positive_ = NewCheckBox(QStringLiteral("Depletions are Positive"), "1069", this);
    trimId_ = NewCheckBox(QStringLiteral("Trim ID to 1st Group"), "1071", this);
    totals_ = NewCheckBox(QStringLiteral("Display Totals"), "1073", this);
    singleColumn_ = NewCheckBox(QStringLiteral("Single Column"), "1082", this);
    database_ = NewCheckBox(QStringLiteral("Database"), "1084", this);
    showHeaders_ = NewCheckBox(QStringLiteral("Show Headers"), "1086", this);
    compact_ = NewCheckBox(QStringLiteral("Compact"), "1087", this);
    openInExcel_ = NewCheckBox(QStringLiteral("Open In Excel"), "1070", this);
    monthMajor_ = NewCheckBox(QStringLiteral("Month Major"), "1088", this);
    singleRow_ = NewCheckBox(QStringLiteral("Single Row"), "1089", this);
    auto* decimalsLabel = new QLabel(QStringLiteral("Number of decimal places:"), this);
    decimals_ = new QLineEdit(QStringLiteral("2"), this);
    decimals_->setObjectName(QStringLiteral("1077"));
    decimals_->setMaximumWidth(60);
    decimalsLabel->setBuddy(decimals_);
    auto* decimalsRow = new QHBoxLayout;
    decimalsRow->addWidget(decimalsLabel);
    decimalsRow->addWidget(decimals_);
    decimalsRow->addStretch();
    // The decimal places below the boxes, not beside them, for the same
    // reason.
    grid->addWidget(showDiversion_, 0, 0, 1, 2);
    grid->addWidget(showDepletion_, 0, 2);
    grid->addLayout(decimalsRow, 4, 0, 1, 3);
    grid->addWidget(positive_, 1, 0);
    grid->addWidget(trimId_, 1, 1);
    grid->addWidget(totals_, 1, 2);
    grid->addWidget(singleColumn_, 2, 0);
    grid->addWidget(database_, 2, 1);
    grid->addWidget(compact_, 2, 2);
    grid->addWidget(monthMajor_, 3, 0);
    grid->addWidget(singleRow_, 3, 1);
    grid->addWidget(showHeaders_, 3, 2);
    // A local variable, not a member: export is a C++ keyword, hence the underscore.
    auto* export_ = NewButton(QStringLiteral("Export"), "1067", this);
    grid->addWidget(export_, 2, 3);
    grid->addWidget(openInExcel_, 3, 3);
    options->addWidget(displayBox, 1);

    // These boxes are connected through clicked, which Qt sends for the user's action and not for
    // setChecked. Refresh depends on this: a redraw set off while it is still loading the boxes
    // would save the half-loaded state over the settings it is reading.
    for (QCheckBox* box : {showDiversion_, showDepletion_, positive_, trimId_, totals_,
                           singleColumn_, showHeaders_, compact_}) {
        connect(box, &QCheckBox::clicked, this, [this] { Redraw(); });
    }
    // Ticking one of these can untick another box, so they go through OnLayoutBoxClicked, which
    // settles that before it redraws.
    for (QCheckBox* box : {database_, monthMajor_, singleRow_}) {
        connect(box, &QCheckBox::clicked, this, [this, box] { OnLayoutBoxClicked(box); });
    }
    // Not a table option: remembered at once.
    connect(openInExcel_, &QCheckBox::clicked, this, [this] { SaveSettings(); });
    // Unlike clicked, textChanged is also sent when code sets the text. The starting "2" was given
    // before this connection, so it causes no redraw while table_ does not exist yet.
    connect(decimals_, &QLineEdit::textChanged, this, &OutputDailyPage::OnDecimalTextChanged);

    table_ = new GridWidget(this);
    table_->setObjectName(QStringLiteral("1032"));
    table_->SetEditable(false);
    // The fixed row holds the column headings; DeleteNonFixedRows clears what lies below it when
    // there is nothing to show.
    table_->SetFixedRowCount(1);
    // Printed pages repeat the first column, the years and row labels.
    table_->SetPrintRepeatedColumns(1);
    table_->SetRowCount(1);
    table_->SetColumnCount(1);
    right->addWidget(table_, 1);

    auto* buttons = new QHBoxLayout;
    auto* save = NewButton(QStringLiteral("Save To File"), "1054", this);
    auto* plot = NewButton(QStringLiteral("Plot"), "1013", this);
    auto* print = NewButton(QStringLiteral("Print"), "1018", this);
    syncLabel_ = new QLabel(this);
    syncLabel_->setObjectName(QStringLiteral("1072"));
    QPalette red = syncLabel_->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    syncLabel_->setPalette(red);
    QFont bold = syncLabel_->font();
    bold.setBold(true);
    syncLabel_->setFont(bold);
    buttons->addWidget(save);
    buttons->addWidget(plot);
    buttons->addWidget(print);
    buttons->addSpacing(20);
    buttons->addWidget(syncLabel_);
    buttons->addStretch();
    right->addLayout(buttons);

    connect(save, &QPushButton::clicked, this, &OutputDailyPage::SaveToFile);
    connect(plot, &QPushButton::clicked, this, [this] { Plot(); });
    connect(print, &QPushButton::clicked, this, &OutputDailyPage::PrintTable);
    connect(export_, &QPushButton::clicked, this, &OutputDailyPage::Export);
    connect(items_, &QListWidget::itemSelectionChanged, this, &OutputDailyPage::OnSelectionChanged);
    connect(years_, &QListWidget::itemSelectionChanged, this, &OutputDailyPage::OnSelectionChanged);
}

void OutputDailyPage::AddTips() {
    TipManager tips(this);
    tips.AddTip(showHeaders_,
                QStringLiteral("Display project and site information in the table.  This format "
                               "allows for export files to be imported as a new "
                               "project.<br><br><i>Select only this option when creating export "
                               "files.</i>"));
    tips.AddTip(singleColumn_, QStringLiteral("Results are shown one per row."));
    tips.AddTip(database_, QStringLiteral("Site name and output type are displayed in each row."));
    tips.AddTip(compact_,
                QStringLiteral("Removes the display line and puts the site name in the data "
                               "row.<br><br><i>Select only this option when you want to change a "
                               "portion of the input and adding it back into the project using "
                               "\"Add To Project\".</i>"));
    // The -1 reaches the writers unchanged, because the cap on decimal places limits upwards only.
    tips.AddTip(decimals_, QStringLiteral("Use -1 to get full precision."));
    tips.AddTip(monthMajor_,
                QStringLiteral("Rows are for each year and day; columns are monthly."));
    tips.AddTip(singleRow_,
                QStringLiteral("One for each site; columns are for the entire period."));
}

// ---- Refresh and Redraw -------------------------------------------------------

void OutputDailyPage::Refresh(UpdateHint) {
    // The hint is not looked at: whatever changed, the lists and the table are built again in
    // full.
    Refresh();
}

void OutputDailyPage::Refresh() {
    Project& project = Document().GetProject();
    // The scale below is taken from the first site, so there must be one. Without sites the page
    // is left as it is.
    if (project.sites.empty()) return;

    const DisplaySettings& settings = Document().Settings();
    const int yearType = static_cast<int>(project.viewYearMode);
    // button() gives null for a number that has no button; the ticked one then stays.
    if (QAbstractButton* button = yearTypes_->button(yearType)) button->setChecked(true);
    // Just these six boxes come from the settings. The others, such as Display Totals, Compact,
    // Single Row and the number of decimal places, keep what the user last set on the page.
    database_->setChecked(settings.database);
    positive_->setChecked(settings.positiveDepletions);
    trimId_->setChecked(settings.trimId);
    singleColumn_->setChecked(settings.singleColumn);
    openInExcel_->setChecked(settings.openInExcel);
    monthMajor_->setChecked(settings.monthMajor);

    // A monthly project can only be shown monthly.
    const bool dailyProject = project.sites.front().timeUnits == ruvola::TimeUnits::Days;
    (dailyProject ? daily_ : monthly_)->setChecked(true);
    // The first site's time unit decides for the whole project. Each refresh sets the scale anew,
    // so a project in days returns to Daily even if Monthly was chosen before.
    daily_->setEnabled(dailyProject);

    // The selection is carried over the refill as row numbers, because clearing a list destroys
    // its items. Rows that no longer exist afterwards are dropped by SelectRows.
    std::vector<int> itemRows = SelectedRows(*items_);
    std::vector<int> yearRows = SelectedRows(*years_);
    const bool firstShowing = itemRows.empty();
    {
        // A selection signal sent during the refill would run Redraw, which saves the selection;
        // blocking both lists keeps a half-filled state out of the settings and the table.
        const QSignalBlocker blockItems(items_);
        const QSignalBlocker blockYears(years_);
        items_->clear();
        for (const std::string& name : ruvola::OutputItemNames(project))
            items_->addItem(QString::fromStdString(name));
        years_->clear();
        for (int year : ruvola::OutputYearLabels(project))
            years_->addItem(QString::number(year));
    }
    // With no site selected the rows come from the settings, as when the page first opens. A
    // selection the user has cleared also ends up here, but it was saved when it was cleared, so
    // the settings give back an empty one unless they were changed since.
    if (firstShowing) {
        itemRows = settings.selectedSites;
        yearRows = settings.selectedYears;
    }
    SelectRows(*items_, itemRows);
    SelectRows(*years_, yearRows);

    // This has to follow both SelectRows calls: Redraw saves the lists' selection, and run any
    // earlier it would store the empty one left by the refill.
    Redraw();
    UpdateSyncLabel();
}

// Collects the boxes into the options shared by the table and the export. It takes the decimal
// places from decimalPlaces_, not from the edit box, so callers run ReadDecimalPlaces first. A
// greyed-out box still reports its tick, so ChooseLayout may be given Month Major together with
// Single Column or Database.
ruvola::ExportOptions OutputDailyPage::ChosenOptions() const {
    ruvola::LayoutBoxes boxes;
    boxes.singleColumn = singleColumn_->isChecked();
    boxes.database = database_->isChecked();
    boxes.monthMajor = monthMajor_->isChecked();
    boxes.singleRow = singleRow_->isChecked();
    ruvola::ExportOptions chosen;
    chosen.layout = ruvola::ChooseLayout(boxes);
    ruvola::OutputOptions& options = chosen.table;
    options.daily = daily_->isChecked();
    options.depletionsPositive = positive_->isChecked();
    // Only the upper end is limited: 20 becomes 15, 3 stays 3, and -1, which asks for full
    // precision, stays -1.
    options.decimalPlaces = std::min(decimalPlaces_, kMaxDailyRoundingPlaces);
    options.showDiversionRecharge = showDiversion_->isChecked();
    options.showDepletionAccretion = showDepletion_->isChecked();
    options.showTotals = totals_->isChecked();
    options.showHeaders = showHeaders_->isChecked();
    options.compact = compact_->isChecked();
    options.trimId = trimId_->isChecked();
    // Depends on the layout chosen above, so it cannot be set before it.
    options.markMissing = ruvola::LayoutMarksMissing(chosen.layout);
    return chosen;
}

void OutputDailyPage::Redraw() {
    WaitCursor wait;
    // May show a message if the box holds no number; the redraw then goes on with the last number
    // that was read.
    ReadDecimalPlaces();
    compact_->setEnabled(!database_->isChecked());
    // Month Major lays out days, and gives way to Single Column and Database.
    monthMajor_->setEnabled(daily_->isChecked() && !singleColumn_->isChecked() &&
                            !database_->isChecked());
    // Saved before the early return below, so that an empty selection is remembered as well.
    SaveSettings();

    const std::vector<int> items = SelectedRows(*items_);
    const std::vector<int> years = SelectedRows(*years_);
    table_->SetPrintTitle(TableTitle());
    // A table needs at least one site and one year. Without them the old rows are removed, so no
    // results stay on show for a selection that is gone.
    if (items.empty() || years.empty()) {
        table_->DeleteNonFixedRows();
        return;
    }

    const ruvola::ExportOptions chosen = ChosenOptions();
    // The layout decides which writer is made. It is given its target, then the project and
    // options, then the years, before it writes anything; the headings go in ahead of the data
    // rows.
    std::unique_ptr<ruvola::OutputDoc> writer = ruvola::MakeOutputDoc(chosen.layout);
    OutputGridTarget grid(*table_);
    writer->AttachGrid(grid);
    writer->Configure(Document().GetProject(), chosen.table);
    writer->SelectYears(years);
    writer->WriteColumnHeaders();
    writer->Write(items);
}

QString OutputDailyPage::TableTitle() const {
    QStringList items;
    for (int row : SelectedRows(*items_))
        items << items_->item(row)->text();
    std::vector<int> years;
    // The labels were written with QString::number in Refresh, so toInt reads back exactly the
    // same years.
    for (int row : SelectedRows(*years_))
        years.push_back(years_->item(row)->text().toInt());
    return PrintTitle(Document(), items, years);
}

void OutputDailyPage::ReadDecimalPlaces() {
    const QString text = decimals_->text();
    int value = 0;
    if (IsExactInteger(text, value)) {
        decimalPlaces_ = value;
        return;
    }
    // A whole number written another way ("02", " 3") still counts.
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    if (ok) {
        decimalPlaces_ = value;
        return;
    }
    // decimalPlaces_ is left alone here, so callers carry on with the last number that was read.
    // An empty box or a lone "-" ends up here.
    ruvola::Ui().ShowMessage("Please enter an integer.");
}

void OutputDailyPage::OnDecimalTextChanged(const QString& text) {
    int value = 0;
    // Half-typed text is passed over without a message. On the way to "-1" the "-" does nothing
    // and the "1" after it redraws; for "12" the table is drawn at "1" and again at "12".
    if (IsExactInteger(text, value)) Redraw();
}

void OutputDailyPage::OnSelectionChanged() {
    Redraw();
    SaveSettings();
}

// Runs after Qt has changed the tick, so isChecked gives the new state. Database excludes Compact,
// and Month Major and Single Row exclude each other: with Month Major ticked, a click on Single
// Row unticks Month Major and keeps Single Row. The setChecked calls send no clicked signal, so
// this does not call itself again.
void OutputDailyPage::OnLayoutBoxClicked(QCheckBox* box) {
    if (box == database_ && database_->isChecked()) compact_->setChecked(false);
    if (box == monthMajor_) singleRow_->setChecked(false);
    if (box == singleRow_ && singleRow_->isChecked()) monthMajor_->setChecked(false);
    Redraw();
}

// Runs on each redraw as well as on its own. Settings() gives a reference, so the assignments
// change the document's settings directly, and WriteDisplaySettings then stores them. A box added
// here must also be loaded in Refresh, or its saved state will not come back.
void OutputDailyPage::SaveSettings() {
    DisplaySettings& settings = Document().Settings();
    settings.openInExcel = openInExcel_->isChecked();
    settings.database = database_->isChecked();
    settings.positiveDepletions = positive_->isChecked();
    settings.trimId = trimId_->isChecked();
    settings.singleColumn = singleColumn_->isChecked();
    settings.monthMajor = monthMajor_->isChecked();
    settings.selectedSites = SelectedRows(*items_);
    settings.selectedYears = SelectedRows(*years_);
    Document().WriteDisplaySettings();
}

void OutputDailyPage::UpdateSyncLabel() {
    syncLabel_->setText(Document().IsOutputStale() ? QString::fromLatin1(kSyncText) : QString());
    // repaint draws at once instead of waiting for the event loop, so the label is right even if
    // long work follows.
    syncLabel_->repaint();
}

void OutputDailyPage::PrintTable() {
    // The printed title is the one the last Redraw gave the table.
    table_->Print();
}

// ---- Lists ------------------------------------------------------------------------

std::vector<int> OutputDailyPage::SelectedRows(const QListWidget& list) {
    std::vector<int> rows;
    // Qt returns the indexes in no promised order, so the rows are sorted: clicking row 4 and then
    // Ctrl-clicking row 1 gives 1, 4. A list has one column, so each selected row appears once.
    for (const QModelIndex& index : list.selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void OutputDailyPage::SelectRows(QListWidget& list, const std::vector<int>& rows) {
    // This silences the list widget but not its selection model: the rows are highlighted, yet
    // OnSelectionChanged does not run. The caller has to redraw.
    const QSignalBlocker block(&list);
    QItemSelection selection;
    for (int row : rows) {
        // Saved rows can outlive the list they came from. With three entries, the rows 1 and 5
        // select row 1 alone.
        if (row < 0 || row >= list.count()) continue;
        const QModelIndex index = list.model()->index(row, 0);
        selection.select(index, index);
    }
    // One call replaces the whole selection; an empty set of rows clears it.
    list.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// ---- Buttons ------------------------------------------------------------------

void OutputDailyPage::Export() {
    SaveSettings();
    // Text such as "02" causes no redraw while it is typed, so the box is read again here to
    // export with the number it now shows.
    ReadDecimalPlaces();
    const Project& project = Document().GetProject();
    // Asks first if either end of the shown period differs from the historical one; any answer but
    // Yes leaves without writing a file.
    if (project.DisplayStartYear() != project.DisplayHistoricalStartYear() ||
        project.endYear != project.historicalEndYear) {
        const auto answer = ruvola::Ui().AskYesNo(
            "Warning: you are exporting a different period of record from the historical, which "
            "will remove all forecasting options.  Continue?",
            false);
        if (answer != ruvola::UserInterface::Answer::Yes) return;
    }
    // "Open In Excel" exports a workbook; otherwise every format is offered.
    const bool openInExcel = openInExcel_->isChecked();
    const ruvola::ExportFormat& workbook = ruvola::WorkbookExportFormat();
    QStringList filters;
    for (const ruvola::ExportFormat* format : ruvola::ExportFormats()) {
        // The workbook format is recognised by its address, so ExportFormats must list the very
        // object that WorkbookExportFormat returns.
        if (!openInExcel || format == &workbook)
            filters << QString::fromStdString(ruvola::FormatFilter(*format));
    }
    if (!openInExcel) filters << QStringLiteral("All Files (*)");
    // Supplies the dialog's default extension and is also the format to fall back on below.
    const ruvola::ExportFormat& first = openInExcel ? workbook : ruvola::TextExportFormat();
    const QString path = Dialogs().GetSaveFileName(
        this, QStringLiteral("Choose an output file."), QString(),
        filters.join(QStringLiteral(";;")),
        QString::fromLatin1(first.Extension().data(),
                            static_cast<qsizetype>(first.Extension().size())));
    if (path.isEmpty()) return;
    const std::string localPath = LocalPath(path);
    const ruvola::ExportFormat* format = ruvola::ExportFormatOfPath(localPath);
    // The extension of the chosen path decides the format, not the filter picked in the dialog. An
    // extension that matches no format gives text, and with Open In Excel the file is a workbook
    // whatever it is called.
    if (openInExcel || !format) format = &first;

    WaitCursor wait;
    ruvola::ExportSelection selection{SelectedRows(*items_), SelectedRows(*years_)};
    if (selection.items.empty() || selection.years.empty()) table_->DeleteNonFixedRows();
    const std::string problem = ruvola::WriteExport(localPath, Document().GetProject(), selection,
                                                    ChosenOptions(), *format);
    if (!problem.empty()) {
        ruvola::Ui().ShowMessage(problem);
        return;
    }
    // Reached only once the file has been written; if no program can open it, the user is told and
    // the file stays.
    if (openInExcel && !QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        ruvola::Ui().ShowMessage("Unable to open " + path.toStdString() +
                                 ": the desktop has no program for this kind of file.");
    }
}

void OutputDailyPage::SaveToFile() {
    const QString path = Dialogs().GetSaveFileName(
        this, QStringLiteral("Choose an output file."), QString(),
        QStringLiteral("Comma-separated text (*.csv);;All Files (*)"), QStringLiteral("csv"));
    if (path.isEmpty()) return;
    // Writes the cells as they stand in the table, so the layout and rounding of the last redraw
    // apply. The separator is a comma whatever extension was chosen, and an empty result means
    // success.
    const std::string problem = table_->SaveToFile(path, QLatin1Char(','));
    if (!problem.empty()) ruvola::Ui().ShowMessage("Unable to save grid list (" + problem + ")");
}

// Builds its own request instead of using ChosenOptions, so the layout boxes, totals and headers
// have no effect on a plot. Returns the graph windows opened, or an empty list if nothing was
// selected or both kinds of data are switched off.
std::vector<GraphDlg*> OutputDailyPage::Plot() {
    WaitCursor wait;
    ReadDecimalPlaces();
    ModifiedPlotRequest request;
    request.daily = daily_->isChecked();
    request.depletionsPositive = positive_->isChecked();
    // Capped as in ChosenOptions, so that a plot and the table round alike.
    request.decimalPlaces = std::min(decimalPlaces_, kMaxDailyRoundingPlaces);
    request.showDiversionRecharge = showDiversion_->isChecked();
    request.showDepletionAccretion = showDepletion_->isChecked();
    request.items = SelectedRows(*items_);
    request.years = SelectedRows(*years_);
    // Say what is missing rather than doing nothing.
    if (request.items.empty() || request.years.empty()) {
        ruvola::Ui().ShowMessage(kPlotSelectionMessage);
        return {};
    }
    if (!request.showDiversionRecharge && !request.showDepletionAccretion) {
        ruvola::Ui().ShowMessage(kPlotSectionMessage);
        return {};
    }
    ModifiedPlot plot = BuildModifiedPlot(Document().GetProject(), request);
    return OpenModifiedPlot(std::move(plot), Document().ChartSettingsProject());
}

void OutputDailyPage::SetYearType(YearType yearType) {
    Project& project = Document().GetProject();
    if (project.viewYearMode != yearType) {
        // The snapshot is made before the project changes and pushed after it; made later, it
        // would miss the year type that undo has to bring back.
        auto* edit = new ProjectSnapshotEdit(Document(), QStringLiteral("Year Type"));
        ruvola::SetYearType(project, yearType);
        Document().PushEdit(edit);
    }
    // Runs even if the type was already set. It ticks the matching button through setChecked,
    // which sends no idClicked, so this method is not entered again.
    Refresh();
}

// ---- Context menu -----------------------------------------------------------------

void OutputDailyPage::contextMenuEvent(QContextMenuEvent* event) {
    const int id = TrackTableContextMenu(this, event->globalPos(), {table_});
    // The case values must equal the command ids the pop-up returns; any other result, such as a
    // menu closed without a choice, does nothing.
    switch (id) {
        case kCopyId:
            table_->Copy();
            break;
        case kSelectAllId:
            if (table_->selectionMode() != QAbstractItemView::NoSelection) table_->SelectAllCells();
            break;
        case kPrintId:
            PrintTable();
            break;
        default:
            break;  // "&Paste" has no handler here: the table shows results
    }
    event->accept();
}

}  // namespace quarnet
