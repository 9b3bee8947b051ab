/*
 * Stores a user's chart settings as a small text file and lays them over a newly made chart.
 * ChartSettingsPath names the file, WriteChartSettings fills it, ReadChartSettings parses it back,
 * and ApplySettings copies the titles and bounds into the content. Reader and writer spell out the
 * keys separately, so a key renamed in one must be renamed in the other. Reading is lenient: after
 * a valid first line, whatever cannot be understood is skipped.
 */
#include "charts/chart_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "charts/chart_content.h"

namespace quarnet {

namespace {

// Written and compared as one constant; changing it makes existing settings files unreadable.
const QByteArray kFirstLine = "Quarnet chart settings 1";
// A settings file is a few hundred bytes; anything much larger is not one.
constexpr qint64 kMaxFileSize = 64 * 1024;
constexpr int kMaxHiddenSeries = 10000;

QString ChartNumber(double value) {
    // 17 significant digits are enough for a double to read back as exactly the same value.
    return QString::number(value, 'g', 17);
}

std::optional<double> ReadNumber(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

QString ChartSettingsPath(const QString& projectFile, const QString& name) {
    if (projectFile.isEmpty() || name.isEmpty()) return QString();
    const QFileInfo project(projectFile);
    // Only the last extension is dropped: "north.wells.dsi" with the name "stream_dep" gives
    // "north.wells.stream_dep.gsp".
    return project.dir().filePath(project.completeBaseName() + QLatin1Char('.') + name +
                                  QStringLiteral(".gsp"));
}

std::optional<ChartSettings> ReadChartSettings(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize) return std::nullopt;
    // The read is capped as well as the size check, so a file that grows in between is still read
    // only up to the limit.
    const QList<QByteArray> lines = file.read(kMaxFileSize).split('\n');
    if (lines.isEmpty() || lines.front().trimmed() != kFirstLine) return std::nullopt;

    ChartSettings settings;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Takes off the carriage return of a file saved with Windows line ends, which would
        // otherwise end up in the titles.
        const QString line = QString::fromUtf8(lines[i]).remove(QLatin1Char('\r'));
        // Split at the first equals sign, so a title may contain others. The value is not trimmed,
        // which keeps a title's own spaces.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1);
        if (key == QLatin1String("graph title")) {
            settings.graphTitle = value;
        } else if (key == QLatin1String("bottom title")) {
            settings.bottomTitle = value;
        } else if (key == QLatin1String("left title")) {
            settings.leftTitle = value;
        } else if (key == QLatin1String("value minimum")) {
            settings.valueMin = ReadNumber(value);
        } else if (key == QLatin1String("value maximum")) {
            settings.valueMax = ReadNumber(value);
        } else if (key == QLatin1String("hidden series")) {
            // A repeated key replaces what the earlier line gave, here as for the other keys.
            settings.hiddenSeries.clear();
            for (const QString& word : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                bool ok = false;
                const int index = word.toInt(&ok);
                // Words that are not indexes are skipped one by one. An index too high for the
                // chart is kept, since the number of series is not known here.
                if (ok && index >= 0 && settings.hiddenSeries.size() < kMaxHiddenSeries)
                    settings.hiddenSeries.push_back(index);
            }
            // Sorting has to come first, as std::unique only drops equal neighbours: "2 0 2"
            // becomes 0 and 2, in the ascending order the field promises.
            std::sort(settings.hiddenSeries.begin(), settings.hiddenSeries.end());
            settings.hiddenSeries.erase(
                std::unique(settings.hiddenSeries.begin(), settings.hiddenSeries.end()),
                settings.hiddenSeries.end());
        }
    }
    return settings;
}

QString WriteChartSettings(const QString& path, const ChartSettings& settings) {
    // A title is one line of the file.
    const auto oneLine = [](QString text) {
        // A line break inside a title would cut it short on reading, and the rest could pass for a
        // key of its own.
        return text.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    QString text = QString::fromLatin1(kFirstLine) + QLatin1Char('\n');
    text += QStringLiteral("graph title=") + oneLine(settings.graphTitle) + QLatin1Char('\n');
    text += QStringLiteral("bottom title=") + oneLine(settings.bottomTitle) + QLatin1Char('\n');
    text += QStringLiteral("left title=") + oneLine(settings.leftTitle) + QLatin1Char('\n');
    // An unset bound gets no line at all, which reads back as absent.
    if (settings.valueMin)
        text +=
            QStringLiteral("value minimum=") + ChartNumber(*settings.valueMin) + QLatin1Char('\n');
    if (settings.valueMax)
        text +=
            QStringLiteral("value maximum=") + ChartNumber(*settings.valueMax) + QLatin1Char('\n');
    if (!settings.hiddenSeries.empty()) {
        QStringList words;
        for (int index : settings.hiddenSeries)
            words << QString::number(index);
        text += QStringLiteral("hidden series=") + words.join(QLatin1Char(' ')) + QLatin1Char('\n');
    }

    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failure
    // before that leaves the old settings in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) return file.errorString();
    return QString();
}

// Titles are replaced even by empty ones, so the settings should come from a complete set and not
// just the changed fields. The hidden series are not applied here, as the content has no field for
// them; that is left to the caller.
void ApplySettings(const ChartSettings& settings, ChartContent& content) {
    content.graphTitle = settings.graphTitle;
    content.bottomTitle = settings.bottomTitle;
    content.leftTitle = settings.leftTitle;
    if (settings.valueMin) content.valueMin = *settings.valueMin;
    if (settings.valueMax) content.valueMax = *settings.valueMax;
}

}  // namespace quarnet
