#include "platform/clock.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace {

// The locale's time format with seconds and without a time zone.
QString timeFormatWithSeconds(const QLocale &locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    format.replace(zone, QString());
    return format.trimmed();
}

} // namespace

QString QtClock::timeText() const
{
    const QLocale locale = QLocale::system();
    return locale.toString(QTime::currentTime(), timeFormatWithSeconds(locale));
}

QString QtClock::dateText() const
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}
