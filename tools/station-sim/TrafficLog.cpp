/*
 * Writes events and byte chunks as lines, each begun by Stamp with the time and kind and then
 * flushed by the method that called it.
 */
#include "station-sim/TrafficLog.h"

#include "proto/modbus/Message.h"

#include <array>
#include <cinttypes>
#include <cstdio>

namespace skz::sim {

void TrafficLog::Event(std::string_view text, TimePoint at) {
    Stamp("ev", at);
    out_ << text << '\n' << std::flush;
}

void TrafficLog::Bytes(std::string_view kind, std::span<const Byte> bytes, TimePoint at) {
    Stamp(kind, at);
    const char* separator = "";
    for (const Byte byte : bytes) {
        // High half first: byte 0x10 prints as 10.
        out_ << separator << static_cast<char>(Ascii(static_cast<Byte>(byte >> 4)))
             << static_cast<char>(Ascii(static_cast<Byte>(byte & 0x0F)));
        separator = " ";
    }
    out_ << '\n' << std::flush;
}

void TrafficLog::Stamp(std::string_view kind, TimePoint at) {
    // Split into whole seconds and a six-digit rest: 1,500 microseconds print as 0.001500.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(at - start_).count();
    std::array<char, 32> stamp{};
    std::snprintf(stamp.data(), stamp.size(), "%" PRId64 ".%06" PRId64,
                  static_cast<std::int64_t>(micros / 1'000'000),
                  static_cast<std::int64_t>(micros % 1'000'000));
    out_ << stamp.data() << ' ' << kind << ' ';
}

} // namespace skz::sim
