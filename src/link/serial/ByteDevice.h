#pragma once

// The device under the serial class: the product's is a Qt serial port, the tests' an
// in-memory line whose waits cost no real time.

#include "proto/modbus/ModBusDef.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

namespace skz {

class ByteDevice {
public:
    enum class Wait { Ready, TimedOut, Failed };

    virtual ~ByteDevice() = default;

    virtual bool Open(const std::string& name) = 0;
    // The speed given, 8 data bits, no parity, 1 stop bit, no flow control.
    virtual bool Configure(std::int32_t baud) = 0;
    // Writes every byte, or gives false.
    virtual bool Write(std::span<const Byte> bytes) = 0;
    // Waits until bytes can be read, at most `timeout`; Failed when the device itself
    // has failed (removed while open).
    virtual Wait WaitForBytes(std::chrono::milliseconds timeout) = 0;
    // Reads what is ready without waiting; returns the number of bytes read.
    virtual std::size_t Read(std::span<Byte> into) = 0;
    // False when the device has no modem control lines.
    virtual bool SetDtr(bool high) = 0;

    // The clock the device's waits run on: real time, except on a line whose waits cost
    // none.
    virtual std::chrono::steady_clock::time_point Now() const {
        return std::chrono::steady_clock::now();
    }

    // Why the last Open or Configure failed, in the system's words; empty when unknown.
    struct Failure {
        std::string reason;
        bool accessDenied = false;
        // The port is held by another program (a lock file, EBUSY): not a matter of rights.
        bool inUse = false;
        // The program that holds it, as the system tells ("minicom, PID 4711"); may be empty.
        std::string holder;
    };
    virtual Failure LastFailure() const { return {}; }
};

} // namespace skz
