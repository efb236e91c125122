#pragma once

// A line being received, kept in a fixed buffer. Characters beyond its capacity are not
// stored; the line is then marked as overflowed and its owner discards it.

#include "proto/modbus/ModBusDef.h"

#include <array>
#include <cstddef>
#include <string>

namespace skz::sim {

class BoundedLine {
public:
    static constexpr std::size_t CAPACITY = ModBusDef::CMAXMESSAGE + 1;

    void Append(Byte character) {
        if (size_ == chars_.size()) {
            overflowed_ = true;
            return;
        }
        chars_[size_++] = static_cast<char>(character);
    }

    bool Overflowed() const { return overflowed_; }
    std::string Text() const { return std::string(chars_.data(), size_); }

    void Clear() {
        size_ = 0;
        overflowed_ = false;
    }

private:
    std::array<char, CAPACITY> chars_{};
    std::size_t size_ = 0;
    bool overflowed_ = false;
};

} // namespace skz::sim
