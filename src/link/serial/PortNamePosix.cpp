#include "link/serial/PortName.h"
#include "proto/presets/PresetFile.h"
#include "proto/text/Decimal.h"

namespace skz {

namespace {

std::string SystemDevice(std::string_view portName) {
    constexpr std::string_view prefix = "COM";
    constexpr std::uint64_t largestPort = 9999;
    if (portName.starts_with(prefix)) {
        const auto number = DigitsValue(portName.substr(prefix.size()), largestPort);
        if (number.value_or(0) >= 1) {
            return "/dev/ttyS" + std::to_string(*number - 1);
        }
    }
    return std::string(portName);
}

} // namespace

std::string ResolvePortDevice(std::string_view portName) {
    if (auto configured = ReadPortDevice(PRESET_FILE_NAME, portName)) {
        return std::move(*configured);
    }
    return SystemDevice(portName);
}

} // namespace skz
