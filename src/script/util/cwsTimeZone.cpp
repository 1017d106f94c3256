/*
 * Converts date-time serials between UTC and local time through whichever ITimeZone is current.
 * The free functions ask CurrentTimeZone on each call, so an installed zone takes effect at once
 * for later conversions. The system zone turns a serial into seconds since the Unix epoch, lets
 * the C library apply the zone rules, and turns the result back into days.
 */
#include "script/util/cwsTimeZone.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

#include "script/util/cwsCalendar.h"

namespace cws {

namespace {

constexpr double kSecondsPerDay = 86400.0;
// time_t and struct tm hold years 1 to 9999 comfortably; beyond, no conversion is attempted.
constexpr double kLowestSerial = -693593.0;
constexpr double kHighestSerial = 2958466.0;

class TSystemTimeZone final : public ITimeZone {
public:
    int OffsetMinutesAtUTC(double utc) const override {
        // Written as a negated range test so that NaN, which fails every comparison, is turned
        // away too.
        if (!(utc >= kLowestSerial && utc < kHighestSerial)) return 0;
        // floor rounds towards the past on both sides of the epoch: half a second before it
        // becomes -1, where a plain cast would give 0.
        const std::time_t seconds = std::time_t(std::floor((utc - kUnixEpochSerial) * kSecondsPerDay));
        std::tm local{};
        if (!localtime_r(&seconds, &local)) return 0;
        // Offsets with odd seconds are rounded to the nearest minute: 1172 seconds are 19.53
        // minutes and give 20.
        return int(std::lround(double(local.tm_gmtoff) / 60.0));
    }

    bool LocalToUTC(double local, double& utc) const override {
        if (!(local >= kLowestSerial && local < kHighestSerial)) return false;
        // Whole seconds go through the zone; the milliseconds ride along unchanged.
        const double wholeSeconds = std::floor((local - kUnixEpochSerial) * kSecondsPerDay);
        const double rest = (local - kUnixEpochSerial) * kSecondsPerDay - wholeSeconds;
        // The local time is treated as if it were UTC only to let gmtime_r split it into calendar
        // fields; mktime then reads the same fields as local time.
        const std::time_t asIfUTC = std::time_t(wholeSeconds);
        std::tm fields{};
        if (!gmtime_r(&asIfUTC, &fields)) return false;
        // A negative value leaves it to mktime to work out whether daylight saving time applies at
        // that time.
        fields.tm_isdst = -1;
        const std::time_t seconds = std::mktime(&fields);
        if (seconds == std::time_t(-1) && fields.tm_year != 69) return false;
        utc = (double(seconds) + rest) / kSecondsPerDay + kUnixEpochSerial;
        return true;
    }
};

const TSystemTimeZone kSystemZone;
// Null stands for the system zone. The release store and acquire load make sure that a thread
// seeing a new zone also sees its finished contents.
std::atomic<const ITimeZone*> installedZone{nullptr};

} // namespace

const ITimeZone& CurrentTimeZone() {
    const ITimeZone* zone = installedZone.load(std::memory_order_acquire);
    return zone ? *zone : kSystemZone;
}

void InstallTimeZone(const ITimeZone* zone) { installedZone.store(zone, std::memory_order_release); }

double UTCToLocalTime(double utc) { return utc + CurrentTimeZone().OffsetMinutesAtUTC(utc) / 1440.0; }

double LocalTimeToUTC(double local) {
    double utc = local;
    return CurrentTimeZone().LocalToUTC(local, utc) ? utc : local;
}

int LocalOffsetMinutes(double local) {
    double utc = local;
    if (!CurrentTimeZone().LocalToUTC(local, utc)) return 0;
    // Positive when local time is ahead: local 12:00 for 11:00 UTC gives 60. Rounding removes the
    // small error left by subtracting fractions of a day.
    return int(std::lround((local - utc) * 1440.0));
}

double NowUTC() {
    using namespace std::chrono;
    const int64_t ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return double(ms) / double(kMSecsPerDay) + kUnixEpochSerial;
}

} // namespace cws
