/*
 * Edits a project's period, time steps, error function and forecasting settings. The constructor
 * loads them into props_, builds the controls and fills them; after that the controls hold the
 * user's changes until ReadControls, ReadMultipliers and ReadPrecision bring them back. The
 * forecast modes and years are the exception, since EditForecast writes them into props_ directly.
 * accept checks the settings in stages and closes only when all pass, otherwise it marks the field
 * at fault and says why. The project is only read here, so applying props_ is left to the caller.
 */
#include "dialogs/properties_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "common/user_interface.h"
#include "dialogs/forecast_dlg.h"
#include "grid/grid_widget.h"
#include "project/project.h"
#include "timeseries/calendar.h"

namespace quarnet {

using ruvola::ForecastMode;
using ruvola::PropertiesField;
using ruvola::TimeUnits;
using ruvola::YearType;

namespace {

// The italics are markup, which the tip has to show as rich text. Exactly one of the two notes, or
// neither, applies at a time.
const QString kMonthlyUrfNote = QStringLiteral(
    "There are sites using monthly URF that will be run using <i>monthly</i> timesteps.");
const QString kDailyUrfNote = QStringLiteral(
    "There are sites using daily URF that will be run using <i>daily</i> timesteps.");

// More decimal places than a stored value (a 32-bit float) carries change
// nothing, and far more overflow the rounding.
constexpr int kMaxPrecision = 15;

const QColor kMarkColour(255, 220, 220);
// Name of the dynamic property that records a mark on a field. The background colour is only its
// look; Unmark and IsMarked go by the property.
const char* const kMarkedProperty = "marked";

QLineEdit* YearEdit(const char* id, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(id));
    // Enough for any 32-bit number with its sign, as -2147483648 takes 11 characters.
    edit->setMaxLength(12);
    return edit;
}

// A year as typed; 0 (never a valid year) when it is not a whole number.
int YearOf(const QLineEdit* edit) {
    bool ok = false;
    // Spaces around the number are accepted, so " 1990 " gives 1990, while "1990.5" and an empty
    // box give 0.
    const int year = edit->text().trimmed().toInt(&ok);
    return ok ? year : 0;
}

}  // namespace

// The order matters: the controls must exist before they are laid out and filled, and the signals
// are connected after the filling, so setting the first values triggers no handler. The three
// update calls at the end therefore set the first state. The project is not kept; the two URF
// flags are all that is remembered of its sites.
PropertiesDlg::PropertiesDlg(const ruvola::Project& project, QWidget* parent)
    : QDialog(parent), props_(ruvola::PropertiesOf(project)), tips_(this) {
    setWindowTitle(QStringLiteral("Properties"));
    for (const ruvola::Site& site : project.sites) {
        // One site with such a URF is enough for the note, whichever site it is.
        if (!site.monthlyUrf.empty()) hasMonthlyUrf_ = true;
        if (!site.dailyUrf.empty()) hasDailyUrf_ = true;
    }
    BuildControls();
    BuildLayout();
    ShowSettings();

    connect(modify_, &QCheckBox::toggled, this, [this] { UpdateForecastEnabling(); });
    connect(timeScale_, &QComboBox::currentIndexChanged, this, [this] {
        UpdateStepEnabling();
        UpdateUrfNote();
    });
    connect(monthlySteps_, &QRadioButton::toggled, this, [this] { UpdateUrfNote(); });
    connect(postEndForecast_, &QPushButton::clicked, this, [this] { EditForecast(true); });
    connect(preStartForecast_, &QPushButton::clicked, this, [this] { EditForecast(false); });
    for (QLineEdit* edit : {startEdit_, endEdit_, postEndEdit_, preStartEdit_, precisionEdit_}) {
        // textEdited reports the user's typing and not setText, so filling a box from code leaves
        // its mark alone.
        connect(edit, &QLineEdit::textEdited, this, [edit] { Unmark(edit); });
    }
    // The multipliers are cells of one grid, not separate fields, so their marks are cell colours
    // and editing a cell turns it white again.
    multipliers_->SetEndEditHandler([this](int row, int col) {
        multipliers_->SetCellColour(row, col, Qt::white);
        return true;
    });

    UpdateForecastEnabling();
    UpdateStepEnabling();
    UpdateUrfNote();
}

void PropertiesDlg::BuildControls() {
    startEdit_ = YearEdit("1020", this);
    endEdit_ = YearEdit("1021", this);

    yearType_ = new QComboBox(this);
    yearType_->setObjectName(QStringLiteral("1033"));
    // The entries must stay in the order of the YearType values, because ShowSettings and
    // ReadControls convert between index and value with a plain cast.
    yearType_->addItems(
        {QStringLiteral("Calendar"), QStringLiteral("Irrigation"), QStringLiteral("USGS")});
    timeScale_ = new QComboBox(this);
    timeScale_->setObjectName(QStringLiteral("1035"));
    // Days is index 0 and Months index 1; the update methods and ReadControls test for these
    // numbers.
    timeScale_->addItems({QStringLiteral("Days"), QStringLiteral("Months")});

    // The step texts wrap, which a radio button's own text cannot: each
    // radio button has its text in a label beside it that picks it too.
    monthlySteps_ = new QRadioButton(this);
    monthlySteps_->setObjectName(QStringLiteral("1090"));
    dailySteps_ = new QRadioButton(this);
    dailySteps_->setObjectName(QStringLiteral("1089"));
    monthlyStepsLabel_ = new QLabel(QStringLiteral("Run the model in monthly timesteps."), this);
    dailyStepsLabel_ = new QLabel(
        QStringLiteral("Run the model in daily timesteps by converting monthly values to average "
                       "daily values. This will increase the processing time but also increase "
                       "accuracy."),
        this);
    for (QLabel* label : {monthlyStepsLabel_, dailyStepsLabel_}) {
        label->setWordWrap(true);
        // A label sends no click signal, so eventFilter watches for the mouse release instead.
        label->installEventFilter(this);
    }
    // The radio buttons have no text of their own, so a screen reader would have nothing to read
    // out without these names.
    monthlySteps_->setAccessibleName(monthlyStepsLabel_->text());
    dailySteps_->setAccessibleName(dailyStepsLabel_->text());

    urfButton_ = new QToolButton(this);
    urfButton_->setObjectName(QStringLiteral("1094"));
    urfButton_->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    urfButton_->setAutoRaise(true);

    errorFunction_ = new QCheckBox(
        QStringLiteral("Use New Error Function (Results similiar to MSN-Excel error function) "),
        this);
    errorFunction_->setObjectName(QStringLiteral("1078"));

    modify_ = new QCheckBox(QStringLiteral("Modify Forecasting Options:"), this);
    modify_->setObjectName(QStringLiteral("1063"));
    postEndOn_ = new QCheckBox(QStringLiteral("Post-End Year"), this);
    postEndOn_->setObjectName(QStringLiteral("1048"));
    postEndEdit_ = YearEdit("1029", this);
    postEndForecast_ = new QPushButton(QStringLiteral("Forecast"), this);
    postEndForecast_->setObjectName(QStringLiteral("1043"));
    preStartOn_ = new QCheckBox(QStringLiteral("Pre-Start Year"), this);
    preStartOn_->setObjectName(QStringLiteral("1049"));
    preStartEdit_ = YearEdit("1030", this);
    preStartForecast_ = new QPushButton(QStringLiteral("Forecast"), this);
    preStartForecast_->setObjectName(QStringLiteral("1044"));
    precisionEdit_ = new QLineEdit(this);
    precisionEdit_->setObjectName(QStringLiteral("1039"));
    precisionEdit_->setMaxLength(12);

    // The twelve multipliers: month names over their values, January first.
    multipliers_ = new GridWidget(this);
    multipliers_->setObjectName(QStringLiteral("1061"));
    multipliers_->SetColumnCount(12);
    multipliers_->SetRowCount(2);
    multipliers_->SetFixedRowCount(1);
    for (int month = 0; month < 12; ++month) {
        // Calendar order is asked for whatever the project's year type, so that column 0 matches
        // multipliers[0]. The values show six significant digits: 1.2345678 appears as 1.23457,
        // and 1.0 as 1.
        multipliers_->SetCellText(
            0, month, QString::fromLatin1(ruvola::MonthAbbreviation(month, YearType::Calendar)));
        multipliers_->SetCellText(
            1, month, QString::number(props_.multipliers[static_cast<size_t>(month)], 'g', 6));
    }
    multipliers_->AutoSizeColumns();

    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("problem"));
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: rgb(170, 0, 0);"));
    problem_->hide();
}

void PropertiesDlg::BuildLayout() {
    auto* period = new QGridLayout;
    period->addWidget(new QLabel(QStringLiteral("Starting Year:"), this), 0, 0);
    period->addWidget(startEdit_, 0, 1);
    period->addWidget(new QLabel(QStringLiteral("Ending Year:"), this), 0, 2);
    period->addWidget(endEdit_, 0, 3);
    period->addWidget(new QLabel(QStringLiteral("Year Type:"), this), 1, 0);
    period->addWidget(yearType_, 1, 1);
    period->addWidget(new QLabel(QStringLiteral("Time Scale:"), this), 1, 2);
    period->addWidget(timeScale_, 1, 3);

    auto* steps = new QGridLayout;
    steps->addWidget(monthlySteps_, 0, 0, Qt::AlignTop);
    steps->addWidget(monthlyStepsLabel_, 0, 1);
    steps->addWidget(dailySteps_, 1, 0, Qt::AlignTop);
    steps->addWidget(dailyStepsLabel_, 1, 1);
    steps->addWidget(urfButton_, 0, 2, 2, 1, Qt::AlignTop);
    steps->setColumnStretch(1, 1);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("1092"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    // Both forecasts get the same row, a check box, a year and a button in a frame of their own;
    // the lambda keeps the two alike.
    const auto forecastRow = [this](QCheckBox* on, QLineEdit* year, QPushButton* forecast) {
        auto* box = new QGroupBox(this);
        auto* row = new QHBoxLayout(box);
        row->addWidget(on);
        row->addWidget(year);
        row->addWidget(forecast);
        row->addStretch(1);
        return box;
    };

    auto* precision = new QHBoxLayout;
    precision->addWidget(new QLabel(QStringLiteral("Precision of forecast data:"), this));
    precision->addWidget(precisionEdit_);
    precision->addStretch(1);

    // The grid shows its heading row and its one row of values whole.
    int gridWidth = 2 * multipliers_->frameWidth();
    for (int month = 0; month < 12; ++month)
        gridWidth += multipliers_->ColumnWidth(month);
    multipliers_->setMinimumWidth(gridWidth);
    // The heading is measured through the header and the values through their one row, with the
    // frame counted at top and bottom.
    multipliers_->setFixedHeight(multipliers_->horizontalHeader()->sizeHint().height() +
                                 multipliers_->rowHeight(0) + 2 * multipliers_->frameWidth());
    // Everything already fits, and a scroll bar would take its space from the single row of
    // values.
    multipliers_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    multipliers_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    cancel_ = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &PropertiesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(period);
    layout->addLayout(steps);
    layout->addWidget(errorFunction_);
    layout->addWidget(line);
    layout->addWidget(modify_);
    layout->addWidget(forecastRow(postEndOn_, postEndEdit_, postEndForecast_));
    layout->addWidget(forecastRow(preStartOn_, preStartEdit_, preStartForecast_));
    layout->addLayout(precision);
    layout->addWidget(new QLabel(QStringLiteral("Multiply Post-Projected Values By:"), this));
    layout->addWidget(multipliers_);
    layout->addWidget(problem_);
    layout->addStretch(1);
    layout->addWidget(buttons);
}

// Writes props_ into the controls, all but the multipliers, which BuildControls has already put in
// their cells.
void PropertiesDlg::ShowSettings() {
    startEdit_->setText(QString::number(props_.startYear));
    endEdit_->setText(QString::number(props_.endYear));
    yearType_->setCurrentIndex(static_cast<int>(props_.yearType));
    timeScale_->setCurrentIndex(props_.timeUnits == TimeUnits::Days ? 0 : 1);
    (props_.monthlySteps ? monthlySteps_ : dailySteps_)->setChecked(true);
    errorFunction_->setChecked(props_.useNewErrorFunction);
    // Starts unticked each time, whatever props_ holds, so the forecasting controls stay locked
    // until the user asks for them.
    modify_->setChecked(false);
    postEndOn_->setChecked(props_.postEndOn);
    postEndEdit_->setText(QString::number(props_.postEndYear));
    preStartOn_->setChecked(props_.preStartOn);
    preStartEdit_->setText(QString::number(props_.preStartYear));
    // A negative precision means no rounding and is shown as an empty box, which ReadPrecision
    // turns back into -1.
    precisionEdit_->setText(props_.precision >= 0 ? QString::number(props_.precision) : QString());
}

// Sets both the value and the box: accept takes the precision from the box, so a change to props_
// alone would be overwritten. Any negative number counts as "none", so -5 is stored as -1 and
// empties the box.
void PropertiesDlg::SetPrecision(int precision) {
    props_.precision = precision < 0 ? -1 : precision;
    precisionEdit_->setText(props_.precision >= 0 ? QString::number(props_.precision) : QString());
}

// Copies the controls without judging them; a year that is not a number arrives as 0 and is left
// to the checks that follow. Multipliers and precision have readers of their own, because those
// can fail with a message.
void PropertiesDlg::ReadControls() {
    props_.startYear = YearOf(startEdit_);
    props_.endYear = YearOf(endEdit_);
    props_.yearType = static_cast<YearType>(yearType_->currentIndex());
    props_.timeUnits = timeScale_->currentIndex() == 0 ? TimeUnits::Days : TimeUnits::Months;
    props_.monthlySteps = monthlySteps_->isChecked();
    props_.useNewErrorFunction = errorFunction_->isChecked();
    props_.modifyForecasting = modify_->isChecked();
    props_.postEndOn = postEndOn_->isChecked();
    props_.postEndYear = YearOf(postEndEdit_);
    props_.preStartOn = preStartOn_->isChecked();
    props_.preStartYear = YearOf(preStartEdit_);
}

bool PropertiesDlg::ReadMultipliers() {
    for (int month = 0; month < 12; ++month) {
        bool ok = false;
        const double value = multipliers_->CellText(1, month).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value)) {
            // Stops at the first bad month. The months before it are already stored in props_, but
            // the dialog stays open and the next OK reads all twelve again.
            MarkMultiplier(month, QStringLiteral("Each multiplier must be a number."));
            return false;
        }
        props_.multipliers[static_cast<size_t>(month)] = value;
    }
    return true;
}

bool PropertiesDlg::ReadPrecision() {
    const QString text = precisionEdit_->text().trimmed();
    // Empty and "0" differ: empty turns rounding off, while 0 asks for no decimal places.
    if (text.isEmpty()) {
        props_.precision = -1;
        return true;
    }
    bool ok = false;
    const int precision = text.toInt(&ok);
    // 15 is accepted and 16 refused. On refusal props_.precision keeps its earlier value.
    if (!ok || precision < 0 || precision > kMaxPrecision) {
        Mark(precisionEdit_,
             QStringLiteral("The precision must be a whole number of decimal places "
                            "from 0 to %1, or empty for no rounding.")
                 .arg(kMaxPrecision));
        return false;
    }
    props_.precision = precision;
    return true;
}

// The open cell edit is ended first, since the multipliers are read from the cells, and old marks
// go before new ones are set. The settings are checked before the multipliers and the precision,
// and each stage returns on failure, so the user sees one problem at a time.
void PropertiesDlg::accept() {
    multipliers_->EndEditing();
    ClearMarks();
    ReadControls();
    // The declared object doubles as the test: it counts as true when there is a problem, and the
    // branch then uses its field and message.
    if (const ruvola::PropertiesProblem problem = ruvola::CheckProperties(props_)) {
        Mark(FieldOf(problem.field), QString::fromStdString(problem.message));
        if (problem.messageBox) ruvola::Ui().ShowMessage(problem.message);
        return;
    }
    // The || stops after a failed multiplier, so the precision is not read and its message cannot
    // replace the first one.
    if (!ReadMultipliers() || !ReadPrecision()) return;
    QDialog::accept();
}

// Opens the forecast dialog for the post-end years or, with false, the pre-start years. The typed
// years are read first, so the choice offered follows the boxes as they stand, not the project.
void PropertiesDlg::EditForecast(bool postEnd) {
    ClearMarks();
    ReadControls();
    // The forecast offers the historical years, so they must make a period.
    if (const ruvola::PropertiesProblem problem =
            ruvola::CheckPeriod(props_.startYear, props_.endYear, props_.yearType)) {
        Mark(FieldOf(problem.field), QString::fromStdString(problem.message));
        return;
    }
    // References into props_, so the assignments after OK change the settings themselves.
    // ReadControls does not touch these members, and the choice lasts until the dialog closes.
    ForecastMode& mode = postEnd ? props_.postEndMode : props_.preStartMode;
    std::vector<int>& years = postEnd ? props_.postEndYears : props_.preStartYears;
    ForecastDlg dlg(props_.startYear, props_.endYear, mode, years, this);
    if (dlg.exec() != QDialog::Accepted) return;
    mode = dlg.Mode();
    years = dlg.Years();
}

// Disabled controls keep their contents, and accept still reads them; unticking the box locks the
// values but does not reset them.
void PropertiesDlg::UpdateForecastEnabling() {
    const bool on = modify_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{postEndOn_, postEndEdit_, postEndForecast_,
                                                      preStartOn_, preStartEdit_, preStartForecast_,
                                                      precisionEdit_, multipliers_}) {
        w->setEnabled(on);
    }
}

// The choice of step applies to the Months scale only. The labels are switched along with the
// buttons, so that the text looks disabled too.
void PropertiesDlg::UpdateStepEnabling() {
    const bool months = timeScale_->currentIndex() == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{monthlySteps_, dailySteps_,
                                                      monthlyStepsLabel_, dailyStepsLabel_}) {
        w->setEnabled(months);
    }
}

// The note names sites whose URF is finer or coarser than the chosen steps. Days, or Months with
// daily steps, looks for monthly URFs; Months with monthly steps looks for daily ones. With only
// daily URFs in the project, Days therefore shows no note, and Months with monthly steps shows the
// daily one.
void PropertiesDlg::UpdateUrfNote() {
    const bool days = timeScale_->currentIndex() == 0;
    const bool monthlySteps = monthlySteps_->isChecked();
    if ((days || !monthlySteps) && hasMonthlyUrf_) {
        urfNote_ = kMonthlyUrfNote;
    } else if (!days && monthlySteps && hasDailyUrf_) {
        urfNote_ = kDailyUrfNote;
    } else {
        urfNote_.clear();
    }
    // The button is there only while it has something to say, and the tip is set again whenever
    // the note is not empty.
    urfButton_->setVisible(!urfNote_.isEmpty());
    if (!urfNote_.isEmpty()) tips_.AddTip(urfButton_, urfNote_);
}

bool PropertiesDlg::eventFilter(QObject* watched, QEvent* event) {
    // A click on a step's text picks its radio button.
    if (event->type() == QEvent::MouseButtonRelease) {
        // The filter compares the watched object with the two labels; anything else gives null and
        // goes on to QDialog.
        QRadioButton* radio = watched == monthlyStepsLabel_ ? monthlySteps_
                              : watched == dailyStepsLabel_ ? dailySteps_
                                                            : nullptr;
        // The radio button's state decides, so with the Days scale a click on the text does
        // nothing. A handled click goes no further.
        if (radio && radio->isEnabled()) {
            radio->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PropertiesDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A wrapped text needs more lines the narrower it is, which the layout's
    // least size does not know: without this a small dialog (a scaled-up
    // screen leaves little room) cuts the step texts off. Each label asks
    // for the height its lines take at its width, and the dialog grows to
    // give it.
    for (QLabel* label : {monthlyStepsLabel_, dailyStepsLabel_}) {
        const int needed = label->heightForWidth(label->width());
        // A new minimum height can lead to another resize, so it is set only when it differs; once
        // the heights fit, the chain ends. A result of 0 or less means there is no height to ask
        // for.
        if (needed > 0 && needed != label->minimumHeight()) label->setMinimumHeight(needed);
    }
}

// Finds the box that a check's result refers to. None has no box, and Mark then shows the message
// without colouring anything.
QWidget* PropertiesDlg::FieldOf(PropertiesField field) const {
    switch (field) {
        case PropertiesField::StartYear:
            return startEdit_;
        case PropertiesField::EndYear:
            return endEdit_;
        case PropertiesField::PreStartYear:
            return preStartEdit_;
        case PropertiesField::PostEndYear:
            return postEndEdit_;
        case PropertiesField::None:
            break;
    }
    return nullptr;
}

void PropertiesDlg::Mark(QWidget* field, const QString& reason) {
    // Comes before the null test, so the reason is shown even when no field belongs to it.
    ShowProblem(reason);
    if (!field) return;
    field->setProperty(kMarkedProperty, true);
    // The colour's name is its hex form, here #ffdcdc for 255, 220, 220.
    field->setStyleSheet(QStringLiteral("background-color: %1;").arg(kMarkColour.name()));
    field->setFocus();
    // With the whole text selected, the next key typed replaces the refused value.
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
}

// The same for one grid cell. Row 1 holds the values, and moving the grid's focus cell there takes
// the user to the month in question.
void PropertiesDlg::MarkMultiplier(int month, const QString& reason) {
    ShowProblem(reason);
    multipliers_->SetCellColour(1, month, kMarkColour);
    multipliers_->SetFocusCell(1, month);
    multipliers_->setFocus();
}

void PropertiesDlg::ShowProblem(const QString& reason) {
    problem_->setText(reason);
    problem_->show();
}

// Run at the start of accept and EditForecast, so that marks and message from an earlier try do
// not outlast the problem. The cells are all set to white without a test, as they carry no
// property.
void PropertiesDlg::ClearMarks() {
    for (QWidget* field : {startEdit_, endEdit_, postEndEdit_, preStartEdit_, precisionEdit_})
        Unmark(field);
    for (int month = 0; month < 12; ++month)
        multipliers_->SetCellColour(1, month, Qt::white);
    problem_->clear();
    problem_->hide();
}

void PropertiesDlg::Unmark(QWidget* field) {
    // Called for each key typed in a marked box or not; returning early spares an unmarked one a
    // needless change of style sheet. The message below stays until the next ClearMarks.
    if (!IsMarked(field)) return;
    field->setProperty(kMarkedProperty, false);
    field->setStyleSheet(QString());
}

// Accepts null, and a field that was never marked has no such property, which reads as false.
bool PropertiesDlg::IsMarked(const QWidget* field) {
    return field && field->property(kMarkedProperty).toBool();
}

bool PropertiesDlg::IsMultiplierMarked(int month) const {
    // The colour is the only record of a marked multiplier, so it must stay different from the
    // white of a plain cell.
    return multipliers_->CellColour(1, month).rgb() == kMarkColour.rgb();
}

QString PropertiesDlg::ProblemText() const {
    // isHidden looks at the label's own state, so the text is also returned while the dialog
    // itself is not on screen, where isVisible would be false.
    return problem_->isHidden() ? QString() : problem_->text();
}

}  // namespace quarnet
