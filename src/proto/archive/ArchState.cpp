/*
 * Sorts a state word into one of three states and words each for the file and the window.
 * ParseState compares file lines with the file wording, so changing it stops older files from
 * being read.
 */
#include "proto/archive/ArchState.h"

#include "proto/archive/ArchiveRecord.h"

namespace skz {

ArchState ArchStateOf(std::int32_t stateWord) {
    // The low twelve bits are dropped: 0xE123 becomes 0xE000, alarm.
    switch (stateWord & ARCH_STATE_MASK) {
    case ARCH_STATE_ON:
        return ArchState::On;
    case ARCH_STATE_ALARM:
        return ArchState::Alarm;
    default:
        return ArchState::Off;
    }
}

std::string_view ArchStateFileText(ArchState state) {
    switch (state) {
    case ArchState::On:
        return "Включено";
    case ArchState::Alarm:
        return "Авария ";
    case ArchState::Off:
        break;
    }
    return "Отключено ";
}

std::string_view ArchStateMemoText(ArchState state) {
    switch (state) {
    case ArchState::On:
        return "Вкл.";
    case ArchState::Alarm:
        return "Авр.";
    case ArchState::Off:
        break;
    }
    return "Откл.";
}

} // namespace skz
