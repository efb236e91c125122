// Any records (times in any order, repeated, decades apart; any states and values) and any
// archiving period, report period and band through the report's computations: the classes
// add up to the period exactly, no time is negative, the days add up to the totals.

#include "analysis/StationAnalysis.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace skz::analysis;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    template <typename T> T Take() {
        T value{};
        const std::size_t n = std::min(sizeof value, size_ - std::min(at_, size_));
        std::memcpy(&value, data_ + at_, n);
        at_ += sizeof value;
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// 01.01.2025 00:00 and up to 68 years either side of it for the period's ends, four years for
// records (every day a record holds is a row of the daily table).
constexpr Time BASE = 1'735'689'600;

void CheckClasses(const ClassTimes& c) {
    Check(c.inBand >= 0 && c.below >= 0 && c.above >= 0 && c.alarm >= 0 && c.off >= 0 &&
          c.noData >= 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes bytes(data, size);
    const auto flags = bytes.Take<std::uint8_t>();
    AnalysisRequest request;
    const auto period = bytes.Take<std::uint16_t>();
    if ((flags & 1) != 0) {
        request.stationPeriod = static_cast<std::int64_t>(period) - 100; // zero and below too
    }
    const auto from = bytes.Take<std::int32_t>();
    const auto to = bytes.Take<std::int32_t>();
    if ((flags & 2) != 0) {
        request.from = BASE + from;
    }
    if ((flags & 4) != 0) {
        request.to = BASE + to;
    }
    request.band.lo = bytes.Take<std::uint16_t>();
    request.band.hi = bytes.Take<std::uint16_t>();
    const bool wide = (flags & 8) != 0; // records years apart, or seconds apart

    std::vector<StationRecord> records;
    while (!bytes.Empty() && records.size() < 2000) {
        StationRecord r;
        const auto at = bytes.Take<std::int32_t>();
        r.time = BASE + (wide ? at / 16 : at % 100'000);
        const auto state = bytes.Take<std::uint8_t>();
        r.state = state % 3 == 0 ? skz::ArchState::On
                                 : (state % 3 == 1 ? skz::ArchState::Alarm : skz::ArchState::Off);
        r.potential = bytes.Take<std::uint16_t>();
        r.mains = bytes.Take<std::uint16_t>();
        r.battery = bytes.Take<std::uint16_t>();
        r.energy = bytes.Take<std::uint32_t>();
        records.push_back(r);
    }

    const StationAnalysis a = AnalyseStation(records, request);
    Check(a.period > 0);
    Check(a.to >= a.from);
    CheckClasses(a.classes);
    Check(a.classes.Total() == a.Length());
    Check(a.records.size() == a.holds.size());
    for (std::size_t i = 0; i < a.records.size(); ++i) {
        Check(a.holds[i] > 0 && a.holds[i] <= 2 * a.period);
        Check(i == 0 || a.records[i - 1].time < a.records[i].time);
    }
    std::int64_t outageTime = 0;
    for (const auto& outage : a.outages) {
        Check(outage.duration > 0 && outage.end - outage.start == outage.duration);
        Check(outage.start >= a.from && outage.end <= a.to);
        outageTime += outage.duration;
    }
    Check(outageTime == a.outageTime && a.outageTime <= a.classes.alarm + a.classes.off);
    Check(a.batteryTime >= 0 && a.batteryTime <= a.classes.WithData());
    Check(a.energy >= 0);
    std::int64_t noData = 0;
    for (const auto& gap : a.noData) {
        Check(gap.length > 0);
        noData += gap.length;
    }
    Check(noData == a.classes.noData);
    for (const auto& gap : a.gaps) {
        Check(gap.length > 2 * a.period);
    }
    ClassTimes days;
    std::int64_t energy = 0;
    Time next = a.daily.empty() ? 0 : a.daily.front().day;
    for (const auto& row : a.daily) {
        CheckClasses(row.classes);
        Check(row.day == next && row.days > 0);
        Check(row.classes.Total() <= row.days * SECONDS_PER_DAY);
        next = row.day + row.days * SECONDS_PER_DAY;
        days += row.classes;
        energy += row.energy;
    }
    Check(days == a.classes);
    Check(energy == a.energy);
    return 0;
}
