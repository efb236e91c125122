#pragma once

// skzctl writes its text as UTF-8. A Windows console takes characters, not bytes (written as
// bytes they are read in the console's code page, 866 on a Russian Windows): this stream
// buffer turns the UTF-8 written to it into UTF-16 for the console's own writer as it comes,
// carrying a sequence cut between two writes over to the next. Bytes that begin no valid
// sequence, or a sequence broken off, are shown as one U+FFFD each (the longest start of a
// sequence counts as one).

#include <functional>
#include <mutex>
#include <streambuf>
#include <string>
#include <string_view>

namespace skz::cli {

class ConsoleTextBuffer : public std::streambuf {
public:
    // Takes text to show; false when it could not be shown, which fails the stream.
    using Sink = std::function<bool(std::u16string_view)>;

    explicit ConsoleTextBuffer(Sink sink);

protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int_type overflow(int_type byte) override;

private:
    // The characters of the bytes held and `bytes`; the start of a sequence that the next
    // write may complete stays held.
    std::u16string Decode(std::string_view bytes);

    Sink sink_;
    // std::cout and std::cerr may be written from several threads, as the C++ library allows
    // for its own buffers.
    std::mutex mutex_;
    std::string held_; // at most the first three bytes of a sequence
};

} // namespace skz::cli
