#pragma once

// Modbus ASCII framing: the LRC check byte, binary frame <-> ':' hex CR LF text.

#include "proto/modbus/ModBusDef.h"

#include <cstdint>
#include <span>

namespace skz {

// Two's complement of the sum of the first `length` bytes, modulo 256. A length of 0 or
// less gives 0; a length beyond the span is cut to the span.
Byte LRC(std::span<const Byte> bytes, std::int32_t length);

// Writes the ASCII frame of source[0 .. length-1] into dest and returns the number of
// characters written, 2 * length + 3. Returns 0 and writes nothing when length is below 1
// or the frame would not fit dest.
std::int32_t ConvertMessag(const FrameBuffer& source, AsciiBuffer& dest, std::int32_t length);

// Decodes the first ASCII frame found in source into dest and returns the number of bytes
// decoded (LRC included), or 0 when no acceptable frame was found. dest may be partly
// overwritten even when the result is 0.
std::int32_t ConvertString(const AsciiBuffer& source, FrameBuffer& dest);

// Hexadecimal character -> 4-bit value; any other character counts as 15.
Byte Bin(Byte character);
// 4-bit value -> upper-case hexadecimal character; values above 15 give NUL.
Byte Ascii(Byte value);

// 1 when buffer[position] is LF and the character before it is CR, else 0 (also at
// position 0 and outside the buffer).
std::int32_t TestEndAscii(std::span<const Byte> buffer, std::int32_t position);

} // namespace skz
