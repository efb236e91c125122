/*
 * Turns binary frames into ASCII text and back, two characters to a byte, with Ascii and Bin
 * converting the single digits. The LRC is neither added nor verified by the conversions: a sender
 * has to place it behind the data before ConvertMessag, and a receiver has to check it after
 * ConvertString. No state is kept between calls.
 */
#include "proto/modbus/Message.h"

#include <algorithm>

namespace skz {

using ModBusDef::CR;
using ModBusDef::LF;

// Adding the result to the sum gives 0 modulo 256: bytes 0x01 and 0x03 sum to 0x04, so the LRC is
// 0xFC. A sum of 0 gives 0, as the last mask cuts 0x100.
Byte LRC(std::span<const Byte> bytes, std::int32_t length) {
    if (length <= 0) {
        return 0;
    }
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(length), bytes.size());
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum = (sum + bytes[i]) & 0xFFu;
    }
    return static_cast<Byte>((0x100u - sum) & 0xFFu);
}

std::int32_t ConvertMessag(const FrameBuffer& source, AsciiBuffer& dest, std::int32_t length) {
    // With 256 characters of room, 126 bytes still fit (255 characters) and 127 do not (257).
    if (length < 1 || 2 * static_cast<std::size_t>(length) + 3 > dest.size()) {
        return 0;
    }
    std::size_t out = 0;
    dest[out++] = ':';
    for (std::int32_t i = 0; i < length; ++i) {
        dest[out++] = Ascii(static_cast<Byte>(source[i] >> 4));
        dest[out++] = Ascii(static_cast<Byte>(source[i] & 0x0F));
    }
    dest[out++] = CR;
    dest[out++] = LF;
    return static_cast<std::int32_t>(out);
}

std::int32_t ConvertString(const AsciiBuffer& source, FrameBuffer& dest) {
    const auto* colon = std::find(source.begin(), source.end(), Byte{':'});
    if (colon == source.end()) {
        return 0;
    }
    const auto last = static_cast<std::size_t>(ModBusDef::CMAXMESSAGE);
    // A colon in the last position puts pos past the end, so the loop is skipped and the result is
    // 0.
    std::size_t pos = static_cast<std::size_t>(colon - source.begin()) + 1;
    std::int32_t decoded = 0;
    // A frame is only accepted when its LF lies inside the buffer; every read below is
    // guarded by the buffer's last position.
    while (pos <= last) {
        if (source[pos] == CR) {
            // An empty frame, CR LF right after the colon, also gives 0, which callers cannot tell
            // from a failure.
            return (pos < last && source[pos + 1] == LF) ? decoded : 0;
        }
        const Byte high = Bin(source[pos++]);
        // An odd number of hexadecimal characters: CR or LF in the place of a low half.
        if (pos > last || source[pos] == CR || source[pos] == LF) {
            return 0;
        }
        const Byte low = Bin(source[pos++]);
        dest[static_cast<std::size_t>(decoded++)] = static_cast<Byte>(high * 16 + low);
    }
    return 0;
}

Byte Bin(Byte character) {
    if (character >= '0' && character <= '9') {
        return static_cast<Byte>(character - '0');
    }
    if (character >= 'A' && character <= 'F') {
        return static_cast<Byte>(character - 'A' + 10);
    }
    if (character >= 'a' && character <= 'f') {
        return static_cast<Byte>(character - 'a' + 10);
    }
    return 15;
}

Byte Ascii(Byte value) {
    if (value <= 9) {
        return static_cast<Byte>('0' + value);
    }
    if (value <= 15) {
        return static_cast<Byte>('A' + value - 10);
    }
    return 0;
}

std::int32_t TestEndAscii(std::span<const Byte> buffer, std::int32_t position) {
    if (position <= 0 || static_cast<std::size_t>(position) >= buffer.size()) {
        return 0;
    }
    const auto p = static_cast<std::size_t>(position);
    return (buffer[p] == LF && buffer[p - 1] == CR) ? 1 : 0;
}

} // namespace skz
