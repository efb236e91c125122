#pragma once

// "Preset.ini": the phone numbers the program was used with, the number of the USSD balance
// request, the devices behind the port names and the traffic trace file. Every function opens
// the file, does its work and lets it go; a write is on the disk when the function returns. A
// file that cannot be read or written throws std::system_error; a text that cannot be stored
// throws std::invalid_argument before anything is written.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skz {

inline constexpr std::string_view PRESET_FILE_NAME = "Preset.ini";
// The number a new file holds, so that the phone list is never empty at the first start.
inline constexpr std::string_view DEFAULT_PHONE_NUMBER = "0501234567";
inline constexpr std::string_view DEFAULT_USSD_NUMBER = "*101#";
// A count of stored numbers beyond this (or below 1, or not a number) was not written by the
// program: the list then holds the numbers actually present, whatever the count says. The
// program itself stores no more numbers than this.
inline constexpr std::uint64_t MAX_TRUSTED_PHONE_COUNT = 10000;

// Writes a new file holding the default phone number, the count 1 and the default USSD number,
// replacing any file of that name.
void CreateNewPreset(const std::filesystem::path& file);

// The stored phone numbers, newest first, a missing one as "1". Creates the file first when
// there is none.
std::vector<std::string> ReadPhoneList(const std::filesystem::path& file);

// Stores the number as the newest one unless a stored number contains it. An empty text is
// never stored. Throws std::length_error, writing nothing, when the new number would go past
// MAX_TRUSTED_PHONE_COUNT.
void TestNewNumbre(const std::filesystem::path& file, std::string_view number);

std::string ReadUssdNumber(const std::filesystem::path& file);
void WriteUssdNumber(const std::filesystem::path& file, std::string_view number);

// The device of a port name ("COM1" -> "/dev/ttyUSB0") from section PORTS; none when the file
// names no device for it.
std::optional<std::string> ReadPortDevice(const std::filesystem::path& file,
                                          std::string_view portName);

// The traffic trace file named by File= in section TRACE; none when the file names none.
std::optional<std::string> ReadTraceFile(const std::filesystem::path& file);

// The station history database named by Database= in section HISTORY (a SQLite file or a
// postgresql:// address); none when the file names none.
std::optional<std::string> ReadDatabaseSetting(const std::filesystem::path& file);

} // namespace skz
