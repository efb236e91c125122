/*
 * Decides for each device whether it gets wrapped in a TraceDevice. Around takes the file from
 * ChosenFile and returns the device itself when there is none or it has failed before; a failing
 * TraceLog comes back through Report, which bars that file. Choose affects only later calls of
 * Around.
 */
#include "link/serial/PortTrace.h"

#include "link/serial/TraceDevice.h"
#include "proto/presets/PresetFile.h"

#include <QtGlobal>
#include <optional>

namespace skz {

namespace {

std::optional<std::string> ChosenFile(const TraceChoice& choice) {
    if (!choice.file.empty()) {
        return choice.file;
    }
    try {
        return ReadTraceFile(PRESET_FILE_NAME);
    } catch (const std::exception&) {
        // A presets file that cannot be read names no trace; the port itself is resolved
        // and reported by OpenPort.
        return std::nullopt;
    }
}

} // namespace

void PortTrace::Choose(TraceChoice choice) {
    choice_ = std::move(choice);
}

void PortTrace::Report(const std::string& file, const std::string& problem) {
    failed_.insert(file);
    if (choice_.problem) {
        choice_.problem(problem);
    } else {
        qWarning("%s", problem.c_str());
    }
}

std::unique_ptr<ByteDevice> PortTrace::Around(std::unique_ptr<ByteDevice> device) {
    const auto file = ChosenFile(choice_);
    if (!file || failed_.contains(*file)) {
        return device;
    }
    // The callback can run inside this constructor, when the file does not open. It owns a copy of
    // the name because the log outlives the local `file`.
    auto log = std::make_unique<TraceLog>(
        *file, [this, name = *file](const std::string& problem) { Report(name, problem); },
        &TraceLog::LocalTimeWithMilliseconds);
    if (!log->Working()) {
        return device;
    }
    return std::make_unique<TraceDevice>(std::move(device), std::move(log));
}

} // namespace skz
