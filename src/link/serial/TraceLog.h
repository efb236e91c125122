#pragma once

// The traffic trace file: lines appended and handed to the system one by one, so that a
// crash or a killed program keeps every line written. The first failure to open or write
// the file is reported once; the trace then writes nothing more and the session goes on.

#include <QFile>
#include <functional>
#include <string>
#include <string_view>

namespace skz {

class TraceLog {
public:
    using Reporter = std::function<void(const std::string& problem)>;
    // The time of day a trace line carries.
    using Clock = std::function<std::string()>;

    // Opens the file for appending (creating it when there is none).
    TraceLog(const std::string& path, Reporter reporter, Clock clock);

    // The local date and time with milliseconds: 2026-03-07 14:05:07.123.
    static std::string LocalTimeWithMilliseconds();

    // False once the file has failed.
    bool Working() const { return !failed_; }
    std::string Now() const { return clock_(); }
    // Writes one line: the time, a blank, the text.
    void Line(std::string_view time, std::string_view text);

private:
    void Fail();

    QFile file_;
    Reporter reporter_;
    Clock clock_;
    bool failed_ = false;
};

} // namespace skz
