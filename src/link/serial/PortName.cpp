/*
 * Asks the presets file first; an entry there returns at once, before SystemPortDevice is
 * consulted.
 */
#include "link/serial/PortName.h"

#include "proto/presets/PresetFile.h"

namespace skz {

std::string ResolvePortDevice(std::string_view portName) {
    if (auto configured = ReadPortDevice(PRESET_FILE_NAME, portName)) {
        return std::move(*configured);
    }
    return SystemPortDevice(portName);
}

} // namespace skz
