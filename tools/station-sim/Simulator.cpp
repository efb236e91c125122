/*
 * Plays a modem and the station behind it against bytes and times handed in by the caller; no
 * clock is read here. Each received byte goes to the modem's command reader or to the data line
 * splitter, depending on the mode, and what these yield becomes text queued in the pacer, a
 * delayed answer, or a mode change. Delayed answers and the archive stream wait as due times,
 * which both Receive and TakeOutput work off. A caller therefore feeds input, takes output, and
 * sleeps until NextWakeup or new input.
 */
#include "station-sim/Simulator.h"

#include "station-sim/AnswerFrame.h"
#include "station-sim/StationSlave.h"

#include <algorithm>

namespace skz::sim {

namespace {

constexpr std::string_view HISTORY = "history";
// Must equal the whole received line to match, and is also sent back as the confirmation, so its
// spelling matters in both directions.
constexpr std::string_view CLEAR_HISTORY = "history --cleare";
constexpr std::string_view STATION_NOTICE = "DISCONNECT";
constexpr std::string_view LINE_END = "\r\n";
// Seeds the noise apart from the measured values, so that --noise leaves them unchanged.
constexpr std::uint32_t NOISE_SEED_OFFSET = 0x9E3779B9u;

// Repeats the sixteen hex digits without ':' or a line end, so the text never forms a frame: 18
// characters give "0123456789ABCDEF01". The count must not be negative, as it becomes a size.
std::string FloodText(std::int32_t characters) {
    constexpr std::string_view HEX = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(characters), '0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = HEX[i % HEX.size()];
    }
    return text;
}

std::span<const Byte> AsBytes(std::string_view text) {
    return {reinterpret_cast<const Byte*>(text.data()), text.size()};
}

RegisterModel PinnedRegisters(const StationOptions& station) {
    RegisterModel registers(station.seed);
    if (station.writeOnlyClock) {
        registers.RefuseClockReads();
    }
    for (const auto& [reg, value] : station.pinned) {
        registers.Pin(reg, value);
    }
    return registers;
}

} // namespace

// The archive takes its refresh period from registers_, so registers_ must stay declared before
// archive_ in the class; a pin on that register is already in place by then.
Simulator::Simulator(const SimOptions& options, EventSink onEvent)
    : options_(options), onEvent_(std::move(onEvent)), modem_(options.modem),
      registers_(PinnedRegisters(options.station)),
      archive_(options.station.seed, options.station.records,
               registers_.Read(ModBusDef::PERIOD_ARCHREFRESH).value_or(0),
               options.station.firstDay),
      noiseRandom_(options.station.seed + NOISE_SEED_OFFSET),
      hangupPending_(options.station.hangupMidAnswer) {}

// The mode is checked anew for each byte, because one byte can switch it and the rest of the chunk
// then belongs to the other mode. Due work runs after the bytes, so a character arriving together
// with a due CONNECT still aborts the dial.
void Simulator::Receive(std::span<const Byte> bytes, TimePoint now) {
    for (const Byte byte : bytes) {
        if (vanished_) {
            return;
        }
        if (mode_ == ModemMode::Command) {
            ReceiveInCommandMode(byte, now);
        } else {
            ReceiveInDataMode(byte, now);
        }
    }
    RunDue(now);
}

std::vector<Byte> Simulator::TakeOutput(TimePoint now) {
    RunDue(now);
    return pacer_.TakeDue(now);
}

std::optional<TimePoint> Simulator::NextWakeup() const {
    std::optional<TimePoint> next = pacer_.NextDue();
    const auto consider = [&next](TimePoint at) {
        if (!next || at < *next) {
            next = at;
        }
    };
    for (const auto& pending : pendingAnswers_) {
        consider(pending.due);
    }
    if (nextRecordDue_) {
        consider(*nextRecordDue_);
    }
    return next;
}

void Simulator::ReceiveInCommandMode(Byte byte, TimePoint now) {
    // The aborting character is used up here and never reaches the modem's command line.
    if (dialUndecided_) {
        AbortDial(now);
        return;
    }
    auto out = modem_.Receive(byte);
    if (out.dialled) {
        dialUndecided_ = true;
        const auto& muted = options_.station.muteNumbers;
        mutedCall_ = std::find(muted.begin(), muted.end(), *out.dialled) != muted.end();
    }
    SendModem(out.immediate, now);
    if (out.deferred) {
        pendingAnswers_.push_back({now + out.deferred->delay, std::move(*out.deferred)});
    }
}

void Simulator::AbortDial(TimePoint now) {
    dialUndecided_ = false;
    // Without this the outcome of the aborted dial would still be sent later and could switch to
    // data mode. Other delayed answers stay due.
    std::erase_if(pendingAnswers_,
                  [](const PendingAnswer& pending) { return pending.answer.decidesDial; });
    modem_.ClearLine();
    if (options_.modem.dial == DialOutcome::LateConnect) {
        onEvent_("late connect");
        // Sent before the mode changes, since SendModem picks the speed by mode: CONNECT still
        // goes out at the command speed.
        SendModem(CONNECT_LINE, now);
        EnterDataMode();
        return;
    }
    onEvent_("dial aborted");
    SendModem(NO_CARRIER_LINE, now);
}

void Simulator::ReceiveInDataMode(Byte byte, TimePoint now) {
    auto line = dataLine_.Receive(byte);
    if (!line) {
        return;
    }
    if (line->kind == DataLine::Kind::Frame) {
        ServeFrame(line->text, now);
    } else {
        ServeConsole(line->text, now);
    }
}

void Simulator::ServeFrame(const std::string& line, TimePoint now) {
    ++requestsReceived_;
    // Counts every frame line, even one that gets no answer. With vanishAfter 3, two requests are
    // served and the third only sets the flag, after which Receive ignores all input.
    if (options_.vanishAfter > 0 && requestsReceived_ >= options_.vanishAfter) {
        vanished_ = true;
        onEvent_("vanish");
        return;
    }
    const auto& station = options_.station;
    // Served before the mute check, so a silent station still carries out the request on its
    // registers.
    auto answer = ServeRequest(line, registers_, station.exception);
    if (!answer || StationMute()) {
        return;
    }
    if (station.answerSlave) {
        answer->bytes[0] = *station.answerSlave;
    }
    const std::string frame = station.flood > 0
                                  ? FloodText(station.flood)
                                  : AsciiFrame(answer->bytes, answer->length, station.badLrc);
    if (!hangupPending_) {
        SendStation(frame, now);
        return;
    }
    hangupPending_ = false;
    // Half the frame, rounded down: 8 of 17 characters. The mode changes before NO CARRIER is
    // sent, so that line goes at the command speed. This happens once per run.
    SendStation(std::string_view(frame).substr(0, frame.size() / 2), now);
    EnterCommandMode();
    SendModem(NO_CARRIER_LINE, now);
}

void Simulator::ServeConsole(const std::string& line, TimePoint now) {
    if (line == STATION_NOTICE) {
        EnterCommandMode();
    } else if (line == HISTORY) {
        onEvent_("history " + std::to_string(archive_.Count()) + " records");
        // A repeated request restarts the stream at the first record. The first one goes out in
        // the RunDue that ends the same Receive.
        nextRecord_ = 0;
        nextRecordDue_ = now;
    } else if (line == CLEAR_HISTORY) {
        archive_.Clear();
        nextRecordDue_.reset();
        onEvent_("clear");
        SendStation(std::string(CLEAR_HISTORY) + std::string(LINE_END), now);
    }
}

void Simulator::RunDue(TimePoint now) {
    // Deferred modem answers in the order they fall due.
    std::sort(pendingAnswers_.begin(), pendingAnswers_.end(),
              [](const PendingAnswer& a, const PendingAnswer& b) { return a.due < b.due; });
    while (!pendingAnswers_.empty() && pendingAnswers_.front().due <= now) {
        const DeferredAnswer answer = std::move(pendingAnswers_.front().answer);
        pendingAnswers_.erase(pendingAnswers_.begin());
        SendModem(answer.text, now);
        if (answer.decidesDial) {
            dialUndecided_ = false;
        }
        if (answer.connects) {
            EnterDataMode();
        }
    }
    // Ends once SendNextRecord has moved the due time past `now` or cleared it after the last
    // record.
    while (nextRecordDue_ && *nextRecordDue_ <= now) {
        SendNextRecord(now);
    }
}

void Simulator::SendNextRecord(TimePoint now) {
    if (nextRecord_ >= archive_.Count()) {
        nextRecordDue_.reset();
        return;
    }
    const ArchiveRecord record = archive_.Record(nextRecord_++);
    BinaryAnswer frame;
    frame.bytes[0] = ModBusDef::STATION_ADDRESS;
    frame.bytes[1] = ModBusDef::HOLDING_REG_READ;
    frame.bytes[2] = static_cast<Byte>(2 * ARCH_RECORD_REGISTERS);
    for (std::size_t i = 0; i < record.size(); ++i) {
        // Registers go high byte first behind the three header bytes: 0x1234 in register 0 fills
        // bytes 3 and 4 with 0x12 and 0x34.
        frame.bytes[3 + 2 * i] = static_cast<Byte>(record[i] >> 8);
        frame.bytes[4 + 2 * i] = static_cast<Byte>(record[i] & 0xFF);
    }
    frame.length = 3 + 2 * ARCH_RECORD_REGISTERS;
    SendStation(AsciiFrame(frame.bytes, frame.length, options_.station.badLrc), now);
    // The next record follows this one's last character after the gap.
    nextRecordDue_ = pacer_.DrainedAt(now) + options_.station.recordGap;
    // nextRecord_ already counts the record just sent, so pauseAfter 5 holds back the sixth, by
    // the pause on top of the usual gap.
    if (!paused_ && options_.station.pauseAfter > 0 && nextRecord_ == options_.station.pauseAfter) {
        paused_ = true;
        *nextRecordDue_ += options_.station.pause;
        onEvent_("pause after " + std::to_string(nextRecord_) + " records");
    }
}

void Simulator::SendModem(std::string_view text, TimePoint now) {
    const auto baud = mode_ == ModemMode::Data ? options_.baud : options_.cmdBaud;
    pacer_.Queue(AsBytes(text), baud, now);
}

void Simulator::SendStation(std::string_view text, TimePoint now) {
    if (StationMute()) {
        return;
    }
    if (options_.station.noise) {
        pacer_.Queue(AsBytes(Noise()), options_.baud, now);
    }
    pacer_.Queue(AsBytes(text), options_.baud, now);
}

// Three to five bytes of any value but ':', CR and LF.
std::string Simulator::Noise() {
    // The remainder is 0 to 2, hence the length of 3 to 5. The excluded characters are drawn again
    // because they could pass for the start or end of a frame.
    std::string noise(3 + noiseRandom_() % 3, '\0');
    for (auto& byte : noise) {
        do {
            byte = static_cast<char>(noiseRandom_() & 0xFF);
        } while (byte == ':' || byte == '\r' || byte == '\n');
    }
    return noise;
}

void Simulator::EnterDataMode() {
    mode_ = ModemMode::Data;
    dataLine_.Clear();
    onEvent_("mode data");
}

void Simulator::EnterCommandMode() {
    mode_ = ModemMode::Command;
    modem_.ClearLine();
    // Stops a running archive stream, whose records would otherwise go out in command mode.
    nextRecordDue_.reset();
    onEvent_("mode command");
}

} // namespace skz::sim
