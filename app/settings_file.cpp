#include "app/settings_file.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <limits>

namespace settings {

QStringList splitLines(const QByteArray &bytes)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    while (start < size && lines.size() < 8) {
        qsizetype end = start;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        lines << QString::fromLocal8Bit(bytes.constData() + start, end - start);
        if (end < size && bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

QByteArray joinLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += line.toLocal8Bit();
        bytes += "\r\n";
    }
    return bytes;
}

QString formatSingle(float value, const QLocale &locale)
{
    // %G with seven digits is the desktop's rule: exponent below 1E-04 or from 1E+07 on.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.7G", double(value));
    QString text = QString::fromLatin1(buffer);
    // The minus stays ASCII: some locales write U+2212 or a mark with it, which neither fits the
    // file's code page nor reads back in every locale.
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text.left(20);
}

QString formatPrinted(qint32 value)
{
    return (value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value))
        + QLatin1Char(' ');
}

namespace {

std::optional<double> parseNumber(const QString &line, const QLocale &locale)
{
    const QString text = line.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QLocale strict = locale;
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double value = strict.toDouble(text, &ok);
    if (!ok) {
        // A file written under another locale still reads where it is unambiguous.
        value = QLocale::c().toDouble(text, &ok);
    }
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<float> parseSingle(const QString &line, const QLocale &locale)
{
    const std::optional<double> value = parseNumber(line, locale);
    if (!value || std::fabs(*value) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(*value);
}

std::optional<qint32> parseLong(const QString &line, const QLocale &locale)
{
    const std::optional<double> value = parseNumber(line, locale);
    if (!value)
        return std::nullopt;
    const double rounded = std::nearbyint(*value);
    if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(rounded);
}

} // namespace settings
