#pragma once

#include <QString>

// The current time of day and date as the user's locale writes them at this moment.
class ClockService
{
public:
    virtual ~ClockService() = default;
    virtual QString timeText() const = 0;
    virtual QString dateText() const = 0;
};

class QtClock : public ClockService
{
public:
    QString timeText() const override;
    QString dateText() const override;
};
