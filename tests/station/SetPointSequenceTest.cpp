// The set-point sequence with scripted steps: the order of the exchanges, when it stops, and
// the mode the set-point is scaled for.

#include "station/setpoint/SetPointSequence.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace skz {
namespace {

// Status words as the scripted station returns them. In the cases below the first leads to mode 1
// and the second to mode 3, and the set-point is scaled by that mode.
constexpr std::int32_t VOLTAGE_ON = 0xF110;
constexpr std::int32_t POTENTIAL_ON = 0xF130;

// One row: first what the scripted steps give back, then what is expected of the run. The fields
// are filled by position, so a new one has to be added to every case in the same place.
struct SequenceCase {
    const char* name;
    std::optional<std::int32_t> status; // none: the read failed
    bool goOnWithoutStatus;
    bool readsDoor;
    bool checksElectrode;
    std::optional<double> voltageOnScreen; // none: not a number
    std::optional<double> typed;
    // The caller's mode before the run. It matters when the status read fails and the sequence
    // goes on, since the set-point is then scaled for it.
    std::int32_t modeBefore;
    // The whole log in order; a step that is missing, repeated or out of place fails the row.
    std::vector<std::string> steps;
    // None means that no write may go out and that the sequence returns no result.
    std::optional<std::int32_t> written;
    std::int32_t modeAfter;
};

class SetPointSequence : public testing::TestWithParam<SequenceCase> {};

// All steps append to one log, so their order across status, door and set-point is compared as a
// whole and not step by step.
TEST_P(SetPointSequence, TakesItsStepsInOrder) {
    const auto& row = GetParam();
    std::vector<std::string> steps;
    std::optional<std::int32_t> written;
    SetPointSteps set;
    set.status.readStatus = [&] {
        steps.push_back("status");
        return row.status;
    };
    set.status.showStatus = [&](const StatusTexts& texts) {
        steps.push_back("show " + texts.modeCntrl);
    };
    // Steps the row does not use are left unset, not set to do nothing: the sequence has to leave
    // out a step it was not given.
    if (row.checksElectrode) {
        // The reading of a field is not logged, so the expected steps show only its effect: the
        // alarm, or the stop when the voltage is not a number. The current and the potential are
        // fixed at 1.5 and 0.
        set.status.electrodeValue = [&](ElectrodeInput input) -> std::optional<double> {
            switch (input) {
            case ElectrodeInput::Voltage:
                return row.voltageOnScreen;
            case ElectrodeInput::Current:
                return 1.5;
            case ElectrodeInput::Potential:
                break;
            }
            return 0.0;
        };
        // Expected only in the potential-mode row; the voltage-mode rows have the same 12.0 on
        // screen and no alarm.
        set.status.showElectrodeAlarm = [&] { steps.push_back("alarm"); };
    }
    if (row.readsDoor) {
        set.status.readDoor = [&]() -> std::optional<std::int32_t> {
            steps.push_back("door");
            return 1;
        };
        set.status.showDoor = [&](bool open) { steps.push_back(open ? "open" : "closed"); };
    }
    set.goOnWithoutStatus = row.goOnWithoutStatus;
    set.typed = [&] {
        steps.push_back("typed");
        return row.typed;
    };
    set.showPoint = [&](const SetPoint& point) {
        steps.push_back("point " + std::to_string(point.taskValue));
    };
    // Keeps the scaled number that would go to the station, and answers 1 so that the sequence
    // ends with a result.
    set.writeTask = [&](std::int32_t taskValue) {
        steps.push_back("write");
        written = taskValue;
        return 1;
    };
    // Passed by reference: a status that was read changes it, even when the sequence stops later,
    // and a failed read leaves it as it was.
    std::int32_t mode = row.modeBefore;
    const auto result = SendSetPoint(set, mode);
    EXPECT_EQ(steps, row.steps);
    EXPECT_EQ(written, row.written);
    EXPECT_EQ(result.has_value(), row.written.has_value());
    EXPECT_EQ(mode, row.modeAfter);
}

// In mode 1 the typed value is multiplied by 10: 7.5 gives 75, while 150 would give 1500 and is
// held at 1000. In mode 3 it is multiplied by 200: 2.3 gives 460 and 2.5 gives 500. The row
// starting in mode 3 with a voltage status shows that the new mode scales the value, not the old
// one. The stops fall at different points: a bad value on screen before the door is read, a bad
// typed value after it.
INSTANTIATE_TEST_SUITE_P(
    Faces, SetPointSequence,
    testing::Values(SequenceCase{"status_then_write_without_door",
                                 VOLTAGE_ON,
                                 false,
                                 false,
                                 false,
                                 12.0,
                                 7.5,
                                 0,
                                 {"status", "show Стаб.Напр.", "typed", "point 75", "write"},
                                 75,
                                 1},
                    SequenceCase{"the_door_between_status_and_write",
                                 VOLTAGE_ON,
                                 true,
                                 true,
                                 true,
                                 12.0,
                                 150,
                                 3,
                                 {"status", "show Стаб.Напр.", "door", "open", "typed",
                                  "point 1000", "write"},
                                 1000,
                                 1},
                    SequenceCase{"electrode_alarm_in_potential_mode",
                                 POTENTIAL_ON,
                                 true,
                                 true,
                                 true,
                                 12.0,
                                 2.3,
                                 1,
                                 {"status", "show Стаб.Э-С", "alarm", "door", "open", "typed",
                                  "point 460", "write"},
                                 460,
                                 3},
                    SequenceCase{"a_value_on_screen_not_a_number_stops",
                                 POTENTIAL_ON,
                                 true,
                                 true,
                                 true,
                                 std::nullopt,
                                 2.3,
                                 1,
                                 {"status", "show Стаб.Э-С"},
                                 std::nullopt,
                                 3},
                    SequenceCase{"no_status_goes_on_in_the_mode_before",
                                 std::nullopt,
                                 true,
                                 true,
                                 true,
                                 12.0,
                                 2.5,
                                 3,
                                 {"status", "door", "open", "typed", "point 500", "write"},
                                 500,
                                 3},
                    SequenceCase{"no_status_stops",
                                 std::nullopt,
                                 false,
                                 false,
                                 false,
                                 12.0,
                                 2.5,
                                 0,
                                 {"status"},
                                 std::nullopt,
                                 0},
                    SequenceCase{"a_set_point_not_a_number_stops",
                                 VOLTAGE_ON,
                                 true,
                                 true,
                                 true,
                                 12.0,
                                 std::nullopt,
                                 0,
                                 {"status", "show Стаб.Напр.", "door", "open", "typed"},
                                 std::nullopt,
                                 1}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

// The status part alone, without a set-point. The status read fails, yet the door is still read
// and shown.
TEST(StationStatus, TheDoorIsReadWhateverTheStatusReadGave) {
    std::vector<std::string> steps;
    // No showStatus is set: with no status read there is nothing to show, and the log would hold
    // no such step.
    StationStatusSteps status;
    status.readStatus = [&]() -> std::optional<std::int32_t> {
        steps.push_back("status");
        return std::nullopt;
    };
    status.readDoor = [&]() -> std::optional<std::int32_t> {
        steps.push_back("door");
        return 0;
    };
    status.showDoor = [&](bool open) { steps.push_back(open ? "open" : "closed"); };
    std::int32_t mode = 2;
    // The failed read is told by the return value, and the mode keeps its 2 instead of being
    // reset.
    EXPECT_EQ(ReadStationStatus(status, mode), StatusEnd::NotRead);
    EXPECT_EQ(steps, (std::vector<std::string>{"status", "door", "closed"}));
    EXPECT_EQ(mode, 2);
}

} // namespace
} // namespace skz
