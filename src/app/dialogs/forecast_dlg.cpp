/*
 * Lets the user choose a forecast mode and the historical years it draws on. The constructor fills
 * one list and three boxes with the same run of years and sets them from the mode and years passed
 * in. The checked radio button decides which of them are enabled, and accept reads just those that
 * belong to that mode. The result in mode_ and years_ changes on OK only, so after Cancel they
 * still hold what the caller passed in.
 */
#include "dialogs/forecast_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace quarnet {

using ruvola::ForecastMode;

namespace {

// The entry of `box` showing `year`, or the first entry.
int EntryOf(const QComboBox* box, int year) {
    // findText gives -1 for a year the box does not list, which becomes entry 0: in a box of 1990
    // to 1999, the year 1985 shows 1990.
    const int at = box->findText(QString::number(year));
    return at >= 0 ? at : 0;
}

}  // namespace

ForecastDlg::ForecastDlg(int firstYear, int lastYear, ForecastMode mode,
                         const std::vector<int>& years, QWidget* parent)
    : QDialog(parent), mode_(mode), years_(years) {
    setWindowTitle(QStringLiteral("Forecast Options"));

    none_ = new QRadioButton(QStringLiteral("No Forecasting"), this);
    average_ = new QRadioButton(QStringLiteral("Average of Years:"), this);
    single_ = new QRadioButton(QStringLiteral("Use Given Year:"), this);
    cycle_ = new QRadioButton(QStringLiteral("Use Historical Cycle:"), this);
    none_->setObjectName(QStringLiteral("1211"));
    average_->setObjectName(QStringLiteral("1212"));
    single_->setObjectName(QStringLiteral("1213"));
    cycle_->setObjectName(QStringLiteral("1214"));

    averageList_ = new QListWidget(this);
    averageList_->setObjectName(QStringLiteral("1042"));
    averageList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    givenYear_ = new QComboBox(this);
    givenYear_->setObjectName(QStringLiteral("1215"));
    cycleFirst_ = new QComboBox(this);
    cycleFirst_->setObjectName(QStringLiteral("1216"));
    cycleLast_ = new QComboBox(this);
    cycleLast_->setObjectName(QStringLiteral("1217"));

    // Entry n is firstYear + n in the list and in the three boxes. A first year later than the
    // last leaves them all empty.
    for (int year = firstYear; year <= lastYear; ++year) {
        const QString text = QString::number(year);
        averageList_->addItem(text);
        givenYear_->addItem(text);
        cycleFirst_->addItem(text);
        cycleLast_->addItem(text);
    }

    // The forecast's years as they stand: the averaged years selected, the
    // repeated year shown.
    for (int row = 0; row < averageList_->count(); ++row) {
        QListWidgetItem* item = averageList_->item(row);
        const int year = item->text().toInt();
        // A source year outside the offered range has no row to select, so OK in the average mode
        // leaves it out.
        item->setSelected(std::find(years.begin(), years.end(), year) != years.end());
    }
    // Without source years the first year is selected, so that switching to the average and
    // pressing OK still gives a year to average.
    if (years.empty() && averageList_->count() > 0) averageList_->item(0)->setSelected(true);
    givenYear_->setCurrentIndex(years.empty() ? 0 : EntryOf(givenYear_, years.front()));
    // A cycle shows its own years, so OK without a change keeps it; any
    // other forecast starts from the whole range.
    const bool ownCycle = mode == ForecastMode::Cycle && !years.empty() &&
                          cycleFirst_->findText(QString::number(years.front())) >= 0 &&
                          cycleLast_->findText(QString::number(years.back())) >= 0;
    cycleFirst_->setCurrentIndex(ownCycle ? EntryOf(cycleFirst_, years.front()) : 0);
    cycleLast_->setCurrentIndex(ownCycle ? EntryOf(cycleLast_, years.back())
                                         : cycleLast_->count() - 1);

    // ModeButton gives null for a value outside the four modes, and "No Forecasting" is then
    // checked, so one button is on in every case.
    if (QRadioButton* checked = ModeButton(mode)) {
        checked->setChecked(true);
    } else {
        none_->setChecked(true);
    }
    // Connected after the first button is checked, so the call below sets the first state. A later
    // change of mode toggles two buttons and runs the update twice, with the same result.
    for (QRadioButton* radio : {none_, average_, single_, cycle_})
        connect(radio, &QRadioButton::toggled, this, [this] { UpdateEnabling(); });
    UpdateEnabling();

    auto* grid = new QGridLayout;
    grid->addWidget(none_, 0, 0);
    grid->addWidget(average_, 1, 0, Qt::AlignTop);
    grid->addWidget(averageList_, 1, 1, 1, 3);
    grid->addWidget(single_, 2, 0);
    grid->addWidget(givenYear_, 2, 1);
    grid->addWidget(cycle_, 3, 0);
    grid->addWidget(cycleFirst_, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("to"), this), 3, 2, Qt::AlignCenter);
    grid->addWidget(cycleLast_, 3, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Room for five to six rows: at 17 pixels a row, 89 to 106 pixels. Longer ranges scroll.
    averageList_->setMinimumHeight(averageList_->sizeHintForRow(0) * 5 + 4);
    averageList_->setMaximumHeight(averageList_->sizeHintForRow(0) * 6 + 4);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    cancel_ = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &ForecastDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

QRadioButton* ForecastDlg::ModeButton(ForecastMode mode) const {
    switch (mode) {
        case ForecastMode::None:
            return none_;
        case ForecastMode::Average:
            return average_;
        case ForecastMode::SingleYear:
            return single_;
        case ForecastMode::Cycle:
            return cycle_;
    }
    return nullptr;
}

// "No Forecasting" is the answer whenever none of the other three is checked, so its own button is
// not asked.
ForecastMode ForecastDlg::CheckedMode() const {
    if (average_->isChecked()) return ForecastMode::Average;
    if (single_->isChecked()) return ForecastMode::SingleYear;
    if (cycle_->isChecked()) return ForecastMode::Cycle;
    return ForecastMode::None;
}

// Disabling keeps the selections, so a user who tries another mode and comes back finds the years
// as they were.
void ForecastDlg::UpdateEnabling() {
    const ForecastMode mode = CheckedMode();
    averageList_->setEnabled(mode == ForecastMode::Average);
    givenYear_->setEnabled(mode == ForecastMode::SingleYear);
    cycleFirst_->setEnabled(mode == ForecastMode::Cycle);
    cycleLast_->setEnabled(mode == ForecastMode::Cycle);
}

// Builds the years afresh from the controls of the checked mode; selections left in the disabled
// ones are ignored.
void ForecastDlg::accept() {
    mode_ = CheckedMode();
    years_.clear();
    switch (mode_) {
        case ForecastMode::None:
            break;
        case ForecastMode::Average:
            // The list holds the years in ascending order.
            for (int row = 0; row < averageList_->count(); ++row) {
                if (averageList_->item(row)->isSelected())
                    years_.push_back(averageList_->item(row)->text().toInt());
            }
            break;
        case ForecastMode::SingleYear:
            // An empty box has index -1, and its empty text would otherwise be stored as year 0.
            if (givenYear_->currentIndex() >= 0)
                years_.push_back(givenYear_->currentText().toInt());
            break;
        case ForecastMode::Cycle:
            if (cycleFirst_->currentIndex() >= 0 && cycleLast_->currentIndex() >= 0) {
                const int last = cycleLast_->currentText().toInt();
                // Both ends count: 1992 and 1995 give four years, and the same year twice gives
                // one.
                for (int year = cycleFirst_->currentText().toInt(); year <= last; ++year)
                    years_.push_back(year);
            }
            break;
    }
    QDialog::accept();
}

}  // namespace quarnet
