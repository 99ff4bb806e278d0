#include "platform/clock.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace {

bool isSpaceOrComma(QChar c)
{
    return c.isSpace() || c == u',';
}

// The end of the quoted literal that starts at `open`; '' inside it is a quote character.
qsizetype endOfQuote(const QString &format, qsizetype open)
{
    qsizetype i = open + 1;
    while (i < format.size()) {
        if (format.at(i) == u'\'') {
            if (i + 1 < format.size() && format.at(i + 1) == u'\'') {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

// Removes one run of the zone letter [from, to) from format, together with the brackets
// around it and the separator that joins it to the time: "h:mm:ss AP, t", "HH:mm:ss (t)",
// "APh:mm:ss [t]" and "t HH:mm:ss" all keep only their time. Returns where scanning goes on.
qsizetype removeZone(QString &format, qsizetype from, qsizetype to)
{
    if (from > 0 && to < format.size()
        && ((format.at(from - 1) == u'(' && format.at(to) == u')')
            || (format.at(from - 1) == u'[' && format.at(to) == u']'))) {
        --from;
        ++to;
    }
    if (from > 0) {
        while (from > 0 && isSpaceOrComma(format.at(from - 1)))
            --from;
    } else {
        while (to < format.size() && isSpaceOrComma(format.at(to)))
            ++to;
    }
    format.remove(from, to - from);
    return from;
}

// The locale's long time format has the seconds; its zone letter "t" is dropped, quoted
// literals are left alone.
QString timeFormatWithSeconds(const QLocale &locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    qsizetype i = 0;
    while (i < format.size()) {
        if (format.at(i) == u'\'') {
            i = endOfQuote(format, i);
        } else if (format.at(i) == u't') {
            qsizetype end = i;
            while (end < format.size() && format.at(end) == u't')
                ++end;
            i = removeZone(format, i, end);
        } else {
            ++i;
        }
    }
    return format.trimmed();
}

} // namespace

QString timeText(const QLocale &locale, QTime time)
{
    return locale.toString(time, timeFormatWithSeconds(locale));
}

QString dateText(const QLocale &locale, QDate date)
{
    return locale.toString(date, QLocale::ShortFormat);
}

QString QtClock::timeText() const
{
    return ::timeText(QLocale::system(), QTime::currentTime());
}

QString QtClock::dateText() const
{
    return ::dateText(QLocale::system(), QDate::currentDate());
}
