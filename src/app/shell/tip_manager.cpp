/*
 * Converts tip markup to rich text and sets it as the tool tip of a window's controls. Allowed
 * tags pass through and everything else is escaped, so "a<b<br>" becomes "a&lt;b<br>" inside the
 * <qt> wrapper.
 */
#include "shell/tip_manager.h"

namespace quarnet {

QString RichTipText(const QString& markup) {
    static const QString kTags[] = {QStringLiteral("<br>"), QStringLiteral("<i>"),
                                    QStringLiteral("</i>")};
    QString html = QStringLiteral("<qt>");
    // No step in the header: each pass moves on by a whole tag or by one character.
    for (qsizetype i = 0; i < markup.size();) {
        bool tag = false;
        for (const QString& t : kTags) {
            // Case is ignored but the lower-case form is written, so "<BR>" gives "<br>".
            if (markup.mid(i, t.size()).compare(t, Qt::CaseInsensitive) == 0) {
                html += t;
                i += t.size();
                tag = true;
                break;
            }
        }
        if (tag) continue;
        const QChar c = markup[i++];
        if (c == QLatin1Char('<')) {
            html += QStringLiteral("&lt;");
        } else if (c == QLatin1Char('>')) {
            html += QStringLiteral("&gt;");
        } else if (c == QLatin1Char('&')) {
            html += QStringLiteral("&amp;");
        } else {
            html += c;
        }
    }
    return html + QStringLiteral("</qt>");
}

void TipManager::AddTip(const QString& controlName, const QString& markup) {
    if (!window_) return;
    // A name that is not found gives null, which the other overload ignores.
    AddTip(window_->findChild<QWidget*>(controlName), markup);
}

void TipManager::AddTip(QWidget* control, const QString& markup) {
    if (!control) return;
    control->setToolTip(RichTipText(markup));
}

}  // namespace quarnet
