#pragma once

// Request builders: each lays out one Modbus request in a binary frame buffer from offset
// 0 and returns its length without the LRC. A result below 1 means nothing to send.

#include "proto/modbus/ModBusDef.h"

#include <cstdint>
#include <span>

namespace skz {

// Device address at offset 0, register address at offsets 2-3; returns 4.
std::int32_t SetHider(FrameBuffer& buffer, Byte device, std::int32_t registerAddress);
// SetHider plus the count at offsets 4-5; returns 6.
std::int32_t SetBigHider(FrameBuffer& buffer, Byte device, std::int32_t registerAddress,
                         std::int32_t count);

// Read requests, codes 1 to 4. Note the function code comes before the device address.
std::int32_t CreateReq(FrameBuffer& buffer, Byte functionCode, Byte device,
                       std::int32_t registerAddress, std::int32_t count);
// Code 5: any non-zero value switches the coil on.
std::int32_t WriteOutputBitReq(FrameBuffer& buffer, Byte device, std::int32_t coilAddress,
                               std::int32_t value);
// Code 6: the low 16 bits of the value.
std::int32_t WriteHoldingRegReq(FrameBuffer& buffer, Byte device, std::int32_t registerAddress,
                                std::int32_t value);
// Code 15 from values[0 .. count-1]. -1 when the count is negative, above
// MAX_WRITE_COILS, or beyond the values given.
std::int32_t WriteMultipleOutputBitReq(FrameBuffer& buffer, Byte device, std::int32_t startAddress,
                                       std::int32_t count, std::span<const std::int32_t> values);
// Code 16 from values[0 .. count-1]. -1 when the count is negative, above
// MAX_WRITE_REGISTERS, or beyond the values given.
std::int32_t WriteMultipleHoldingRegReq(FrameBuffer& buffer, Byte device, std::int32_t startAddress,
                                        std::int32_t count, std::span<const std::int32_t> values);

// Builds the request for a function code with the builder that belongs to it: codes 1 to
// 4 read `count` items, 5 and 6 write values[0], 15 and 16 write values[0 .. count-1].
// Every other code (ANSW_ONLY included) builds nothing and gives 0.
std::int32_t BuildRequest(FrameBuffer& buffer, Byte functionCode, Byte device,
                          std::int32_t registerAddress, std::int32_t count,
                          std::span<const std::int32_t> values);

} // namespace skz
