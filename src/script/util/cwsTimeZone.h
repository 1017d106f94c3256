// Conversions between local time and UTC for date-time values (days since 1899-12-30). The
// operating system's zone rules serve by default (TZ is honoured); tests install a zone of their
// own so that results do not depend on the machine.
#pragma once

namespace cws {

class ITimeZone {
public:
    virtual ~ITimeZone() = default;
    // The offset of local time from UTC, in minutes, in force at that UTC instant.
    virtual int OffsetMinutesAtUTC(double utc) const = 0;
    // The UTC instant of a local wall-clock time; false when the zone cannot place it.
    virtual bool LocalToUTC(double local, double& utc) const = 0;
};

// The zone in use: the operating system's unless one was installed.
const ITimeZone& CurrentTimeZone();
// Installs a zone (nullptr restores the operating system's); the zone must outlive its use.
void InstallTimeZone(const ITimeZone* zone);

double UTCToLocalTime(double utc);
// The value unchanged when the zone cannot place it.
double LocalTimeToUTC(double local);
// The offset from UTC of a local wall-clock time, in minutes.
int LocalOffsetMinutes(double local);

// The current time from the system clock, to the millisecond.
double NowUTC();

} // namespace cws
