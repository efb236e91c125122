#pragma once

// The modem and the station behind it, driven by the bytes the program sends and by the
// time it is told; everything it sends leaves through the output pacer.

#include "station-sim/Archive.h"
#include "station-sim/DataModeLine.h"
#include "station-sim/ModemCommandMode.h"
#include "station-sim/OutputPacer.h"
#include "station-sim/RegisterModel.h"
#include "station-sim/SimOptions.h"

#include <functional>
#include <optional>
#include <random>
#include <span>
#include <string_view>
#include <vector>

namespace skz::sim {

enum class ModemMode { Command, Data };

class Simulator {
public:
    // Receives the events worth a line in the traffic log ("mode data", "vanish", ...).
    using EventSink = std::function<void(std::string_view)>;

    Simulator(const SimOptions& options, EventSink onEvent);

    // Bytes received from the program at `now`. Answers are queued at once.
    void Receive(std::span<const Byte> bytes, TimePoint now);
    // Runs what has fallen due by `now` (delayed modem answers, the next archive record) and
    // returns the characters to write now.
    std::vector<Byte> TakeOutput(TimePoint now);
    // When TakeOutput has something to do next; nullopt when only input can wake it.
    std::optional<TimePoint> NextWakeup() const;

    ModemMode Mode() const { return mode_; }
    // The device has vanished: close everything and stop.
    bool Vanished() const { return vanished_; }

private:
    struct PendingAnswer {
        TimePoint due;
        DeferredAnswer answer;
    };

    void ReceiveInCommandMode(Byte byte, TimePoint now);
    // A character received while a dial is undecided: it aborts the dial, or with
    // --late-connect meets the CONNECT of a call that has just come up.
    void AbortDial(TimePoint now);
    void ReceiveInDataMode(Byte byte, TimePoint now);
    void ServeFrame(const std::string& line, TimePoint now);
    void ServeConsole(const std::string& line, TimePoint now);
    void RunDue(TimePoint now);
    void SendNextRecord(TimePoint now);
    void SendModem(std::string_view text, TimePoint now);
    void SendStation(std::string_view text, TimePoint now);
    bool StationMute() const { return options_.station.mute || mutedCall_; }
    std::string Noise();
    void EnterDataMode();
    void EnterCommandMode();

    SimOptions options_;
    EventSink onEvent_;
    ModemCommandMode modem_;
    DataModeLine dataLine_;
    RegisterModel registers_;
    Archive archive_;
    OutputPacer pacer_;
    std::mt19937 noiseRandom_;
    ModemMode mode_ = ModemMode::Command;
    std::vector<PendingAnswer> pendingAnswers_;
    std::int32_t nextRecord_ = 0;
    std::optional<TimePoint> nextRecordDue_;
    bool paused_ = false; // the one pause of --pause-after has been made
    std::int32_t requestsReceived_ = 0;
    bool hangupPending_;
    // The call goes to a number whose station never answers.
    bool mutedCall_ = false;
    bool vanished_ = false;
    // A dial command went out and its outcome has not been sent yet.
    bool dialUndecided_ = false;
};

} // namespace skz::sim
