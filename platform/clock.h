#pragma once

#include <QString>

class QDate;
class QLocale;
class QTime;

// The current time of day and date as the user's locale writes them at this moment.
class ClockService
{
public:
    virtual ~ClockService() = default;
    virtual QString timeText() const = 0;
    virtual QString dateText() const = 0;
};

// Reads the clock and the user's locale anew on every call, so that a change of the system's
// formats shows in the next text.
class QtClock : public ClockService
{
public:
    QString timeText() const override;
    QString dateText() const override;
};

// A time of day in the locale's time format, with seconds and without a time zone.
QString timeText(const QLocale &locale, QTime time);
// A date in the locale's short date format.
QString dateText(const QLocale &locale, QDate date);
