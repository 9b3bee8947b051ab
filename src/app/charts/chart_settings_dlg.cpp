/*
 * Lets the user edit a chart's titles, vertical range and visible series. The constructor fills
 * the fields from the starting choice, OK runs accept, which keeps the dialog open until the
 * bounds make sense, and Choice reads the result straight from the widgets. No edited copy is
 * kept, so Choice must be called while the dialog still exists, and its bounds are known to be
 * valid only after accept has let them through. An empty bound field stands for the chart's own
 * bound in both directions.
 */
#include "charts/chart_settings_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "common/user_interface.h"

namespace quarnet {

namespace {

// Twelve significant digits hide rounding noise: the sum of 0.1 and 0.2 shows as 0.3. Choice reads
// this text back, so a bound with more digits returns shortened even if the user left it alone.
QString BoundText(const std::optional<double>& bound) {
    return bound ? QString::number(*bound, 'g', 12) : QString();
}

// The number in `text`, nothing when it is empty; `ok` false when it is
// neither.
std::optional<double> ReadBound(const QString& text, bool& ok) {
    ok = true;
    if (text.trimmed().isEmpty()) return std::nullopt;
    // The C locale matches the decimal point BoundText writes, whatever the user's own locale is.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    // The conversion also takes "inf" and "nan"; these are refused like any other text that is no
    // number.
    if (!ok || !std::isfinite(value)) {
        ok = false;
        return std::nullopt;
    }
    return value;
}

}  // namespace

ChartSettingsDlg::ChartSettingsDlg(const ChartSettingsChoice& start, const QStringList& seriesNames,
                                   QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Chart Settings"));
    auto* layout = new QVBoxLayout(this);

    auto* titles = new QFormLayout;
    graphTitle_ = new QLineEdit(start.graphTitle, this);
    // The object names let findChild reach the fields, so code that looks one up depends on the
    // exact name.
    graphTitle_->setObjectName(QStringLiteral("graphTitle"));
    bottomTitle_ = new QLineEdit(start.bottomTitle, this);
    bottomTitle_->setObjectName(QStringLiteral("bottomTitle"));
    leftTitle_ = new QLineEdit(start.leftTitle, this);
    leftTitle_->setObjectName(QStringLiteral("leftTitle"));
    titles->addRow(QStringLiteral("Chart title:"), graphTitle_);
    titles->addRow(QStringLiteral("Horizontal axis title:"), bottomTitle_);
    titles->addRow(QStringLiteral("Vertical axis title:"), leftTitle_);
    valueMin_ = new QLineEdit(BoundText(start.valueMin), this);
    valueMin_->setObjectName(QStringLiteral("valueMin"));
    valueMin_->setPlaceholderText(QStringLiteral("automatic"));
    valueMax_ = new QLineEdit(BoundText(start.valueMax), this);
    valueMax_->setObjectName(QStringLiteral("valueMax"));
    valueMax_->setPlaceholderText(QStringLiteral("automatic"));
    titles->addRow(QStringLiteral("Vertical axis from:"), valueMin_);
    titles->addRow(QStringLiteral("Vertical axis to:"), valueMax_);
    layout->addLayout(titles);

    // Without series there is no box, shown_ stays empty and Choice returns an empty list.
    if (!seriesNames.isEmpty()) {
        auto* box = new QGroupBox(QStringLiteral("Series shown"), this);
        auto* inner = new QWidget;
        auto* list = new QVBoxLayout(inner);
        for (qsizetype s = 0; s < seriesNames.size(); ++s) {
            const QString name =
                seriesNames[s].isEmpty() ? QStringLiteral("Series %1").arg(s + 1) : seriesNames[s];
            auto* check = new QCheckBox(name, inner);
            // A series the starting choice says nothing about is shown: with two entries for three
            // series, the third box is checked.
            check->setChecked(static_cast<size_t>(s) >= start.shown.size() ||
                              start.shown[static_cast<size_t>(s)]);
            list->addWidget(check);
            // Added in series order, so that entry s here, and in the list Choice returns, belongs
            // to series s.
            shown_.push_back(check);
        }
        list->addStretch();
        auto* scroll = new QScrollArea(box);
        // The scroll area takes ownership of the list, which was made without a parent. Its layout
        // is set before this call, as QScrollArea requires for the content to show.
        scroll->setWidget(inner);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->addWidget(scroll);
        // The stretch factor gives extra height to the series list when the dialog is enlarged.
        layout->addWidget(box, 1);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ChartSettingsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ChartSettingsDlg::reject);
    layout->addWidget(buttons);
    // Comes last because the height hint depends on the widgets already in the layout.
    resize(420, sizeHint().height());
}

ChartSettingsChoice ChartSettingsDlg::Choice() const {
    ChartSettingsChoice choice;
    choice.graphTitle = graphTitle_->text();
    choice.bottomTitle = bottomTitle_->text();
    choice.leftTitle = leftTitle_->text();
    bool ok = false;
    // The flag is not looked at: a field that holds no number comes back as unset, the same as an
    // empty one. Telling the two apart is the work of accept.
    choice.valueMin = ReadBound(valueMin_->text(), ok);
    choice.valueMax = ReadBound(valueMax_->text(), ok);
    for (const QCheckBox* check : shown_)
        choice.shown.push_back(check->isChecked());
    return choice;
}

// Replaces QDialog's own accept so that a mistake returns early, with the dialog open and the
// typed text kept.
void ChartSettingsDlg::accept() {
    bool minOk = false;
    bool maxOk = false;
    const std::optional<double> min = ReadBound(valueMin_->text(), minOk);
    const std::optional<double> max = ReadBound(valueMax_->text(), maxOk);
    // When both fields are wrong, the focus goes to the lower bound first.
    if (!minOk || !maxOk) {
        ruvola::Ui().ShowMessage(
            "Enter a number for each bound of the vertical axis, or leave it empty for the "
            "chart's own.");
        (minOk ? valueMax_ : valueMin_)->setFocus();
        return;
    }
    // Compared only when both are given; equal bounds are refused too, since they leave no range.
    // A single bound is taken as it is, even if it lies beyond the data, and ValueAxisRange puts
    // the two ends in order.
    if (min && max && *min >= *max) {
        ruvola::Ui().ShowMessage("The vertical axis must start below where it ends.");
        valueMin_->setFocus();
        return;
    }
    QDialog::accept();
}

}  // namespace quarnet
