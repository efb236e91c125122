#pragma once

// Protocol constants shared by the Modbus master, the station register map and the
// archive console: function codes, buffer and wait limits, register numbers.

#include <array>
#include <cstdint>
#include <span>

namespace skz {

using Byte = std::uint8_t;

namespace ModBusDef {

// Function codes.
inline constexpr Byte OUT_BIT_READ = 1;
inline constexpr Byte INPUT_BIT_READ = 2;
inline constexpr Byte HOLDING_REG_READ = 3;
inline constexpr Byte INPUT_REG_READ = 4;
inline constexpr Byte OUT_BIT_WRITE = 5;
inline constexpr Byte CORE_WRITE = OUT_BIT_WRITE;
inline constexpr Byte HOLDING_REG_WRITE = 6;
inline constexpr Byte OUT_BIT_WRITE_MP = 15;
inline constexpr Byte MULTIPLE_CORE_WRITE = OUT_BIT_WRITE_MP;
inline constexpr Byte HOLDING_REG_WRITE_MP = 16;
inline constexpr Byte MULTIPLE_HOLDING_REG_WRITE = HOLDING_REG_WRITE_MP;
// Not a Modbus code: receive a register answer without sending a request.
inline constexpr Byte ANSW_ONLY = 255;

// Buffers hold CMAXMESSAGE + 1 elements.
inline constexpr int CMAXMESSAGE = 255;
inline constexpr Byte CR = 0x0D;
inline constexpr Byte LF = 0x0A;
inline constexpr Byte STOP_1 = CR;
inline constexpr Byte STOP_2 = LF;

// Receive limits: an answer must end within this many characters, and a receive loop
// gives up after this many consecutive empty reads (plus the one that ends it).
inline constexpr int MAX_LNTH_ASCII = 250;
inline constexpr int MAXCNT = 300;
// One byte read waits this long, in milliseconds.
inline constexpr int WAIT_BYTE = 10;
// The request window's silence limit, in milliseconds.
inline constexpr int TIMEWAIT = 1000;

// The largest writes whose framed request still fits the 256-character ASCII buffer.
inline constexpr int MAX_WRITE_REGISTERS = 59;
inline constexpr int MAX_WRITE_COILS = 944;

// Registers of the station (protocol addresses counted from 0).
inline constexpr int MODUL_1_STATUS = 1;
inline constexpr int MODUL_1_VOLTAG = 2;
inline constexpr int MODUL_1_CURRENT = 3;
inline constexpr int MODUL_1_PROTECION = 4;
inline constexpr int MODUL_1_TASK = 5;
inline constexpr int MODUL_2_STATUS = 6;
inline constexpr int MODUL_2_VOLTAG = 7;
inline constexpr int MODUL_2_CURRENT = 8;
inline constexpr int MODUL_2_PROTECION = 9;
inline constexpr int MODUL_2_TASK = 10;
inline constexpr int MODUL_3_STATUS = 11;
inline constexpr int MODUL_3_VOLTAG = 12;
inline constexpr int MODUL_3_CURRENT = 13;
inline constexpr int MODUL_3_PROTECION = 14;
inline constexpr int MODUL_3_TASK = 15;
inline constexpr int MODUL_4_STATUS = 16;
inline constexpr int MODUL_4_VOLTAG = 17;
inline constexpr int MODUL_4_CURRENT = 18;
inline constexpr int MODUL_4_PROTECION = 19;
inline constexpr int MODUL_4_TASK = 20;
inline constexpr int MODUL_5_STATUS = 21;
inline constexpr int MODUL_5_VOLTAG = 22;
inline constexpr int MODUL_5_CURRENT = 23;
inline constexpr int MODUL_5_PROTECION = 24;
inline constexpr int MODUL_5_TASK = 25;
inline constexpr int MODUL_6_STATUS = 26;
inline constexpr int MODUL_6_VOLTAG = 27;
inline constexpr int MODUL_6_CURRENT = 28;
inline constexpr int MODUL_6_PROTECION = 29;
inline constexpr int MODUL_6_TASK = 30;
inline constexpr int POWER_VOLTAG = 31;
inline constexpr int ACCUM_VOLTAG = 32;
inline constexpr int PWR_COUNT_L = 33;
inline constexpr int PWR_COUNT_H = 34;
inline constexpr int DORE_STATUS = 35;
inline constexpr int RST_HISTORY_STATUS = 40;
inline constexpr int PERIOD_ARCHREFRESH = 41;
inline constexpr int NAME_SKZ_REG = 42;
inline constexpr int PHONE_ALRM1_REG = 43;
inline constexpr int PHONE_ALRM2_REG = 44;
inline constexpr int PHONE_ALRM3_REG = 45;
inline constexpr int PHONE_ALRM1_RG1 = 46;
inline constexpr int PHONE_ALRM2_RG1 = 47;
inline constexpr int PHONE_ALRM3_RG1 = 48;
inline constexpr int PHONE_ALRM1_RG2 = 49;
inline constexpr int PHONE_ALRM2_RG2 = 50;
inline constexpr int PHONE_ALRM3_RG2 = 51;
inline constexpr int PHONE_VOLT1_REG = 52;
inline constexpr int PHONE_VOLT2_REG = 53;
inline constexpr int PHONE_VOLT3_REG = 54;
inline constexpr int PHONE_VOLT1_RG1 = 55;
inline constexpr int PHONE_VOLT2_RG1 = 56;
inline constexpr int PHONE_VOLT3_RG1 = 57;
inline constexpr int TEMPERATURE_REG = 58;
inline constexpr int MEAN_POTENCIAL = 59;
inline constexpr int MAX_POTENCIAL = 60;
inline constexpr int MIN_POTENCIAL = 61;
inline constexpr int TIME_REGISTER = 62;
inline constexpr int DATE_REGISTER = 63;
inline constexpr int INTERNAL_PROT_ES = 64;

// The station's slave address; fixed, unrelated to the station number in NAME_SKZ_REG.
inline constexpr int STATION_ADDRESS = 10;

} // namespace ModBusDef

// Binary frame: address, function code, data, LRC.
using FrameBuffer = std::array<Byte, ModBusDef::CMAXMESSAGE + 1>;
// ASCII frame: ':', two hexadecimal characters per binary byte, CR, LF.
using AsciiBuffer = std::array<Byte, ModBusDef::CMAXMESSAGE + 1>;
// Register and coil values; element i belongs to the i-th register from the start address.
using ValueArray = std::span<std::int32_t>;

} // namespace skz
