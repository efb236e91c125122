// Arbitrary bytes as the modem's answer to a balance request, fed one at a time as the
// balance window and skzctl feed them. What shows is valid UTF-8 without blanks or control
// bytes; a line is closed as soon as it holds more than 50 bytes, so none holds more than
// 50 bytes plus the last piece one byte completed; once the answer is complete it stays so.

#include "proto/modem/UssdAnswer.h"
#include "proto/text/Utf8Bytes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The most one byte can add: U+FFFD for the sequence it breaks, then U+FFFD for itself when
// it cannot start a character either.
constexpr std::size_t LONGEST_PIECE = 6;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckValidShown(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = skz::Utf8CharacterLength(std::string_view(text).substr(at));
        Check(length > 0);
        Check(static_cast<unsigned char>(text[at]) > 0x20);
        at += length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte: the bytes already on the line the answer starts on (34 in the window).
    const std::size_t firstLine = data[0] % (skz::MAX_USSD_LINE_BYTES + 1);
    skz::UssdAnswer answer(firstLine);
    std::size_t lineBytes = firstLine;
    std::string shown;
    bool complete = false;
    const auto take = [&](const skz::UssdPiece& piece) {
        Check(piece.text.size() <= LONGEST_PIECE);
        Check(piece.text.empty() || lineBytes <= skz::MAX_USSD_LINE_BYTES);
        Check(!piece.newLine || !piece.text.empty());
        shown += piece.text;
        lineBytes += piece.text.size();
        if (piece.newLine) {
            Check(lineBytes > skz::MAX_USSD_LINE_BYTES);
            lineBytes = skz::USSD_NEXT_LINE_START.size();
        }
        Check(lineBytes <= skz::MAX_USSD_LINE_BYTES + LONGEST_PIECE);
    };
    for (std::size_t i = 1; i < size; ++i) {
        take(answer.Take(data[i]));
        Check(!complete || answer.Complete());
        complete = answer.Complete();
    }
    take(answer.Flush());
    CheckValidShown(shown);
    Check(answer.Answered() == !shown.empty());
    return 0;
}
