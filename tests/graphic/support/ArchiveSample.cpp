/*
 * Makes sample archives for the tests, the same on every run. A record's index decides its state
 * and, with the sample's period, its figures; these go into registers, ConvDataArch turns the
 * registers into a line, and the lines are joined into the text that WriteFile stores. An archive
 * written again with a larger count therefore begins with the same records, as a growing file
 * should.
 */
#include "ArchiveSample.h"

#include "proto/archive/ArchiveRecord.h"
#include "proto/archive/ConvDataArch.h"
#include "proto/archive/RecordStamp.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace skz::graphic::test {

namespace {

using namespace std::chrono;

// A slow wave and a little roughness, the same for the same index.
double Wave(int index, double period, double phase) {
    return std::sin(2 * std::numbers::pi * index / period + phase);
}
// Gives values from -0.5 to 0.5 in steps of 0.01: index 0 gives -0.5 and index 1 gives -0.09. The
// product must fit an int, which for 32 bits means indexes up to 271181.
double Rough(int index) {
    return ((index * 7919) % 101) / 100.0 - 0.5;
}

// Counts the On records before this one without a loop. A full cycle has 87, and the clamps take
// away the alarm and off records already passed in the current one: index 45 gives 40, index 100
// gives 90. The places must match those in SampleState.
int RecordsOnBefore(int index) {
    const int place = index % 97;
    return index / 97 * 87 + place - std::clamp(place - 40, 0, 6) - std::clamp(place - 80, 0, 4);
}

} // namespace

ArchState SampleState(int index) {
    // In every 97 records: a mains loss of 6 records and, later, 4 records switched off.
    const int place = index % 97;
    if (place >= 40 && place < 46) {
        return ArchState::Alarm;
    }
    if (place >= 80 && place < 84) {
        return ArchState::Off;
    }
    return ArchState::On;
}

std::vector<std::int32_t> SampleRecord(const SampleArchive& sample, int index) {
    std::vector<std::int32_t> record(ARCH_RECORD_REGISTERS, 0);
    const local_seconds at = sample.start + sample.period * index;
    PutStamp(record, at);

    const ArchState state = SampleState(index);
    const int place = index % 97;
    // The number of records in a day is the wave's period: 24 for hourly records, 1440 for one a
    // minute.
    const double daily = Wave(index, 24.0 * 3600 / static_cast<double>(sample.period.count()), 0);
    const double slow = Wave(index, 400, 1);
    double output = 0;
    double current = 0;
    double potential = 0;
    double mains = 0;
    // Stands for On and Off; only an alarm replaces it. Figures a state does not set stay zero, so
    // output and current are zero in both other states, and mains is zero in an alarm.
    double battery = 13.6 + 0.05 * Rough(index);
    switch (state) {
    case ArchState::On:
        output = 46 + 3 * slow + 1.2 * daily + 0.3 * Rough(index);
        current = 11.5 + 1.5 * slow + 0.6 * daily + 0.2 * Rough(index + 3);
        potential = 1.25 + 0.1 * slow + 0.03 * Rough(index + 5);
        mains = 221 + 6 * daily + 2 * Rough(index + 7);
        break;
    case ArchState::Alarm:
        // The battery carries the controller and runs down.
        battery = 12.7 - 0.25 * (place - 40) + 0.05 * Rough(index);
        potential = 0.85 - 0.04 * (place - 40);
        break;
    case ArchState::Off:
        potential = 0.55 + 0.02 * Rough(index);
        mains = 222 + 2 * Rough(index + 7);
        break;
    }
    // Registers hold hundredths, so 46 is stored as 4600. Rounding avoids losing a hundredth when
    // the product falls just short.
    record[OUTPUT_VOLTAGE] = static_cast<std::int32_t>(std::lround(output * 100));
    record[OUTPUT_CURRENT] = static_cast<std::int32_t>(std::lround(current * 100));
    record[POTENTIAL] = static_cast<std::int32_t>(std::lround(potential * 100));
    record[MAINS] = static_cast<std::int32_t>(std::lround(mains * 100));
    record[BATTERY] = static_cast<std::int32_t>(std::lround(battery * 100));
    // 0.55 kWh a record while on.
    const auto energy = static_cast<std::uint32_t>(1'234'500 + 55 * RecordsOnBefore(index));
    // The counter is too large for 16 bits and is split in two: 1234500 becomes 18 in the high
    // half and 54852 in the low one.
    record[ENERGY_HIGH] = static_cast<std::int32_t>(energy >> 16);
    record[ENERGY_LOW] = static_cast<std::int32_t>(energy & 0xFFFF);
    // Off has no flag of its own: it is a record with neither the On nor the Alarm flag.
    record[STATE] = state == ArchState::On      ? ARCH_STATE_ON | 0x0130
                    : state == ArchState::Alarm ? ARCH_STATE_ALARM | 0x0130
                                                : 0x0130;
    return record;
}

std::string SampleArchiveText(const SampleArchive& sample) {
    std::string text;
    std::string line;
    std::string memo;
    for (int index = 0; index < sample.count; ++index) {
        ConvDataArch(SampleRecord(sample, index), sample.separator, line, memo);
        text += line;
        // The last record ends its line too, so a test can append further lines to the text.
        text += "\r\n";
    }
    return text;
}

bool WriteFile(const QString& path, const std::string& text) {
    // Truncated and written in place, as the main program's archive read does.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    // Succeeds only if every byte was taken. An empty text also succeeds and leaves an empty file.
    // Without the Text flag the line ends are written unchanged.
    return file.write(text.data(), static_cast<qint64>(text.size())) ==
           static_cast<qint64>(text.size());
}

} // namespace skz::graphic::test
