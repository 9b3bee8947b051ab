/*
 * Turns cell text into values a project can store. ReadWholeNumber accepts a text only when all of
 * it is a number and explains a refusal, while ReadCellNumber and LeadingInteger take what the
 * text starts with. SingleLineText prepares free text, limited by its length in UTF-8 bytes.
 */
#include "grid/cell_input.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <string_view>

#include "grid/number_text.h"
#include "project/keyed_reader.h"

namespace quarnet {

namespace {

// Whether `s` is a decimal number and nothing else: a sign, digits with at
// most one point (at least one digit), and an exponent with digits.
bool IsDecimalNumber(std::string_view s) {
    // One index walks the text through sign, digits and exponent; "-.5e3" passes, while "." fails
    // for want of a digit and "1e" for want of an exponent.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digits = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            digits = true;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            // A second point stops the scan too, so "1.2.3" ends at index 3 and fails the end
            // check below.
            break;
        }
    }
    if (!digits) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        if (i == start) return false;
    }
    return i == s.size();
}

}  // namespace

CellNumber ReadWholeNumber(const QString& text, bool recordValue) {
    const QString trimmed = text.trimmed();
    const std::string s = trimmed.toStdString();
    CellNumber number;
    if (!IsDecimalNumber(s)) {
        // The more helpful messages are tried first; the comma hint appears only if swapping the
        // single comma for a point gives a valid number.
        if (trimmed.isEmpty()) {
            number.problem = QStringLiteral("the cell needs a number");
        } else if (trimmed.count(QLatin1Char(',')) == 1 &&
                   IsDecimalNumber(QString(trimmed)
                                       .replace(QLatin1Char(','), QLatin1Char('.'))
                                       .toStdString())) {
            number.problem =
                QStringLiteral("\"%1\" is not a number: decimals take a point (%2)")
                    .arg(trimmed, QString(trimmed).replace(QLatin1Char(','), QLatin1Char('.')));
        } else {
            number.problem = QStringLiteral("\"%1\" is not a number").arg(trimmed);
        }
        return number;
    }
    const double value = LeadingNumber(s);
    if (!std::isfinite(value)) {
        number.problem = QStringLiteral("%1 is too large for a number").arg(trimmed);
    } else if (recordValue && std::fabs(value) > FLT_MAX) {
        // With recordValue, "1e39" is refused although a double holds it, because a 32-bit float
        // ends near 3.4e38.
        number.problem = QStringLiteral("%1 is beyond what a record can hold").arg(trimmed);
    } else {
        number.value = value;
    }
    return number;
}

std::optional<double> ReadCellNumber(const QString& text, bool recordValue) {
    const double value = LeadingNumber(text.toStdString());
    if (!std::isfinite(value)) return std::nullopt;
    if (recordValue && std::fabs(value) > FLT_MAX) return std::nullopt;
    return value;
}

std::string SingleLineText(const QString& text, std::size_t maxBytes) {
    QString line = text;
    for (QChar& ch : line) {
        if (ch.category() == QChar::Other_Control) ch = QLatin1Char(' ');
    }
    std::string utf8 = line.toStdString();
    if (utf8.size() > maxBytes) {
        // The text is longer than maxBytes here, so utf8[cut] exists. With a limit of 4, "abcé"
        // takes 5 bytes; byte 4 continues the é, so the cut moves back to 3 and leaves "abc".
        std::size_t cut = maxBytes;
        // Never cut inside a character: continuation bytes are 10xxxxxx.
        while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
            --cut;
        utf8.resize(cut);
    }
    return utf8;
}

int LeadingInteger(const QString& text) {
    const std::string s = text.toStdString();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        // Stopping just past the int range keeps long digit strings from overflowing `value`. The
        // extra 1 lets 2147483648 through, which is INT_MIN once negated.
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace quarnet
