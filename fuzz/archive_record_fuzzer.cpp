// Archive records of any content through the record decoding.

#include "proto/archive/ConvDataArch.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the separator; the rest are the registers, four bytes each
    // (any 32-bit value, not only the 16-bit ones the station sends).
    const char* separators[] = {",", ".", "\u066B", ""};
    const std::string separator = separators[data[0] % 4];
    std::vector<std::int32_t> record((size - 1) / 4);
    if (!record.empty()) {
        std::memcpy(record.data(), data + 1, record.size() * 4);
    }

    std::string fileText = "old";
    std::string memoText = "old";
    skz::ConvDataArch(record, separator, fileText, memoText);
    std::string fileAgain;
    std::string memoAgain;
    skz::ConvDataArch(record, separator, fileAgain, memoAgain);
    if (fileText != fileAgain || memoText != memoAgain || fileText.find("old") == 0) {
        std::abort();
    }
    return 0;
}
