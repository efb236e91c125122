#include "link/serial/PortName.h"

#include "proto/presets/PresetFile.h"

#include <charconv>

namespace skz {

namespace {

std::string SystemDevice(std::string_view portName) {
#if defined(_WIN32)
    return std::string(portName);
#else
    constexpr std::string_view prefix = "COM";
    if (portName.starts_with(prefix)) {
        const auto digits = portName.substr(prefix.size());
        int number = 0;
        const auto* end = digits.data() + digits.size();
        const auto [stop, error] = std::from_chars(digits.data(), end, number);
        if (error == std::errc() && stop == end && !digits.empty() && number >= 1) {
            return "/dev/ttyS" + std::to_string(number - 1);
        }
    }
    return std::string(portName);
#endif
}

} // namespace

std::string ResolvePortDevice(std::string_view portName) {
    if (auto configured = ReadPortDevice(PRESET_FILE_NAME, portName)) {
        return std::move(*configured);
    }
    return SystemDevice(portName);
}

} // namespace skz
