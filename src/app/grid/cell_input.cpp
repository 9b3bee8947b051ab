#include "grid/cell_input.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "grid/number_text.h"
#include "project/keyed_reader.h"

namespace quarnet {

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
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace quarnet
