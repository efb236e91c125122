/*
 * Drives the status, electrode, door and write steps through the caller's callbacks, holding no
 * state but the caller's `mode`. SendSetPoint builds on ReadStationStatus and scales with whatever
 * mode that leaves.
 */
#include "station/setpoint/SetPointSequence.h"

namespace skz {

StatusEnd ReadStationStatus(const StationStatusSteps& steps, std::int32_t& mode) {
    StatusEnd end = StatusEnd::NotRead;
    if (const auto status = steps.readStatus()) {
        end = StatusEnd::Read;
        const StatusTexts texts = DecodeStatusWord(static_cast<std::uint16_t>(*status));
        if (texts.modeCntrVar) {
            mode = *texts.modeCntrVar;
        }
        steps.showStatus(texts);
        // The mode must be updated before this, as the check depends on the one now in force.
        if (steps.electrodeValue && ElectrodeCheckApplies(*status, mode)) {
            const auto failed = ReferenceElectrodeFailed(steps.electrodeValue);
            if (!failed) {
                return StatusEnd::NotANumber;
            }
            if (*failed) {
                steps.showElectrodeAlarm();
            }
        }
    }
    if (steps.readDoor) {
        if (const auto door = steps.readDoor()) {
            steps.showDoor(*door != 0);
        }
    }
    return end;
}

std::optional<std::int32_t> SendSetPoint(const SetPointSteps& steps, std::int32_t& mode) {
    const StatusEnd status = ReadStationStatus(steps.status, mode);
    // With `goOnWithoutStatus` an unread status lets the write go ahead in the mode the caller
    // passed in.
    if (status == StatusEnd::NotANumber ||
        (status == StatusEnd::NotRead && !steps.goOnWithoutStatus)) {
        return std::nullopt;
    }
    const auto typed = steps.typed();
    if (!typed) {
        return std::nullopt;
    }
    const SetPoint point = ScaleSetPoint(*typed, mode);
    steps.showPoint(point);
    // A result of 0 still means the write was tried; none means it was not.
    return steps.writeTask(point.taskValue);
}

} // namespace skz
