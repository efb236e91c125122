/*
 * Appends timed lines to a file until the first failure. The constructor and Line both lead to
 * Fail, which sets `failed_`, closes the file and reports; from then on Line returns without
 * writing.
 */
#include "link/serial/TraceLog.h"

#include <QDateTime>

namespace skz {

TraceLog::TraceLog(const std::string& path, Reporter reporter, Clock clock)
    : file_(QString::fromStdString(path)), reporter_(std::move(reporter)),
      clock_(std::move(clock)) {
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
        Fail();
    }
}

std::string TraceLog::LocalTimeWithMilliseconds() {
    return QDateTime::currentDateTime()
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
        .toStdString();
}

void TraceLog::Line(std::string_view time, std::string_view text) {
    if (failed_) {
        return;
    }
    std::string line;
    line.reserve(time.size() + text.size() + 2);
    line.append(time).append(" ").append(text).append("\n");
    const auto size = static_cast<qint64>(line.size());
    // Flushing each line hands it to the system at once; a short write counts as a failure too.
    if (file_.write(line.data(), size) != size || !file_.flush()) {
        Fail();
    }
}

void TraceLog::Fail() {
    // Set before the reporter runs, so a Line call from there does nothing.
    failed_ = true;
    // Copied before closing, which clears the file's error text.
    const std::string reason = file_.errorString().toStdString();
    file_.close();
    if (reporter_) {
        reporter_("The traffic trace cannot be written to \"" + file_.fileName().toStdString() +
                  "\": " + reason + ". Tracing stops; the session goes on.");
    }
}

} // namespace skz
