#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QLocale;

// The eight lines of the settings file, as text. The main window applies and gathers them.
namespace settings {

// Lines as the reader sees them: up to CR, CR LF or LF; at most the first eight.
QStringList splitLines(const QByteArray &bytes);
QByteArray joinLines(const QStringList &lines);

// A single-precision number as the desktop's number-to-text conversion writes it: at most 7
// significant digits, no trailing zeros, "-" for negatives, the locale's decimal separator,
// exponent only for very large or small values; cut to 20 characters. 1500 → "1500".
QString formatSingle(float value, const QLocale &locale);
// A printed integer: a blank or "-" before the digits, a blank after. 255 → " 255 ".
QString formatPrinted(qint32 value);

// Locale-aware, blanks around ignored; nothing for text that is not a finite number in range.
std::optional<float> parseSingle(const QString &line, const QLocale &locale);
std::optional<qint32> parseLong(const QString &line, const QLocale &locale);

} // namespace settings
