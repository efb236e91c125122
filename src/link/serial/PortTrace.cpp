#include "link/serial/PortTrace.h"

#include "link/serial/TraceDevice.h"
#include "proto/presets/PresetFile.h"

#include <QtGlobal>
#include <optional>
#include <set>

namespace skz {

namespace {

struct TraceSetting {
    std::string file;
    std::function<void(const std::string&)> handler;
    std::set<std::string> failed;
};

TraceSetting& Setting() {
    static TraceSetting setting;
    return setting;
}

std::optional<std::string> ChosenFile() {
    if (!Setting().file.empty()) {
        return Setting().file;
    }
    try {
        return ReadTraceFile(PRESET_FILE_NAME);
    } catch (const std::exception&) {
        // A presets file that cannot be read names no trace; the port itself is resolved
        // and reported by OpenPort.
        return std::nullopt;
    }
}

void Report(const std::string& file, const std::string& problem) {
    Setting().failed.insert(file);
    if (Setting().handler) {
        Setting().handler(problem);
    } else {
        qWarning("%s", problem.c_str());
    }
}

} // namespace

void SetTraceFile(std::string file) {
    Setting().file = std::move(file);
}

void SetTraceProblemHandler(std::function<void(const std::string&)> handler) {
    Setting().handler = std::move(handler);
}

std::unique_ptr<ByteDevice> TracedDevice(std::unique_ptr<ByteDevice> device) {
    const auto file = ChosenFile();
    if (!file || Setting().failed.contains(*file)) {
        return device;
    }
    auto log = std::make_unique<TraceLog>(
        *file, [name = *file](const std::string& problem) { Report(name, problem); },
        &TraceLog::LocalTimeWithMilliseconds);
    if (!log->Working()) {
        return device;
    }
    return std::make_unique<TraceDevice>(std::move(device), std::move(log));
}

} // namespace skz
