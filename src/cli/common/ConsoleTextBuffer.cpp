/*
 * Turns UTF-8 bytes, arriving in pieces of any size, into UTF-16 and passes it to a sink. Both
 * ways of writing to the stream end in xsputn, which decodes under the lock and reports the sink's
 * failure to the stream. Bytes of a sequence still incomplete at the end of a write stay in held_
 * and are decoded again, in front of the next write's bytes.
 */
#include "cli/common/ConsoleTextBuffer.h"

namespace skz::cli {

namespace {

constexpr char16_t REPLACEMENT = 0xFFFD;

void AppendCodePoint(std::u16string& text, char32_t codePoint) {
    if (codePoint < 0x10000) {
        text += static_cast<char16_t>(codePoint);
        return;
    }
    // U+1F600 leaves 0xF600 here: its upper ten bits 0x3D give 0xD83D, its lower ten 0x200 give
    // 0xDE00.
    codePoint -= 0x10000;
    text += static_cast<char16_t>(0xD800 + (codePoint >> 10));
    text += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

// A lead byte: the length of its sequence, the bits it carries and the range of the byte
// after it (which excludes overlong forms, surrogates and code points past U+10FFFF); length
// 0 for a byte that leads no sequence.
struct Lead {
    std::size_t length = 0;
    char32_t bits = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

Lead LeadOf(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) {
        return {2, static_cast<char32_t>(byte & 0x1F)};
    }
    if (byte >= 0xE0 && byte <= 0xEF) {
        return {3, static_cast<char32_t>(byte & 0x0F),
                static_cast<unsigned char>(byte == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(byte == 0xED ? 0x9F : 0xBF)};
    }
    if (byte >= 0xF0 && byte <= 0xF4) {
        return {4, static_cast<char32_t>(byte & 0x07),
                static_cast<unsigned char>(byte == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(byte == 0xF4 ? 0x8F : 0xBF)};
    }
    // Stray continuation bytes, 0xC0 and 0xC1 (overlong forms only) and everything from 0xF5 up
    // end here.
    return {};
}

} // namespace

ConsoleTextBuffer::ConsoleTextBuffer(Sink sink) : sink_(std::move(sink)) {}

std::u16string ConsoleTextBuffer::Decode(std::string_view bytes) {
    held_.append(bytes);
    // A view into held_, which therefore must not change before the loop is done.
    const std::string_view data = held_;
    std::u16string text;
    std::size_t at = 0;
    while (at < data.size()) {
        const auto byte = static_cast<unsigned char>(data[at]);
        if (byte < 0x80) {
            text += static_cast<char16_t>(byte);
            ++at;
            continue;
        }
        Lead lead = LeadOf(byte);
        if (lead.length == 0) {
            text += REPLACEMENT;
            ++at;
            continue;
        }
        std::size_t taken = 1;
        for (; taken < lead.length && at + taken < data.size(); ++taken) {
            const auto next = static_cast<unsigned char>(data[at + taken]);
            if (next < lead.low || next > lead.high) {
                break;
            }
            // The narrowed range holds for the second byte only. E2 82 AC runs through 0x2 and
            // 0x82 to 0x20AC.
            lead.bits = (lead.bits << 6) | (next & 0x3F);
            lead.low = 0x80;
            lead.high = 0xBF;
        }
        if (taken == lead.length) {
            AppendCodePoint(text, lead.bits);
        } else if (at + taken == data.size()) {
            // `at` still points to the lead byte, so the erase below keeps the whole start.
            break; // the rest may come with the next write
        } else {
            text += REPLACEMENT;
        }
        // The byte that broke a sequence is not skipped but read next as a lead: E2 82 41 gives
        // U+FFFD, then "A".
        at += taken;
    }
    held_.erase(0, at);
    return text;
}

std::streamsize ConsoleTextBuffer::xsputn(const char* bytes, std::streamsize count) {
    const std::scoped_lock lock(mutex_);
    const std::u16string text = Decode(std::string_view(bytes, static_cast<std::size_t>(count)));
    // The write held only the start of a sequence; its bytes are kept, so they count as written.
    if (text.empty()) {
        return count;
    }
    return sink_(text) ? count : 0;
}

// No put area is ever set, so single characters come here. The lock is left to xsputn, as the
// mutex cannot be taken twice by one thread.
ConsoleTextBuffer::int_type ConsoleTextBuffer::overflow(int_type byte) {
    if (traits_type::eq_int_type(byte, traits_type::eof())) {
        return traits_type::not_eof(byte);
    }
    const char one = traits_type::to_char_type(byte);
    return xsputn(&one, 1) == 1 ? byte : traits_type::eof();
}

} // namespace skz::cli
