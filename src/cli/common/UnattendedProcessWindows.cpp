#include "cli/common/ExitStatus.h"
#include "cli/common/UnattendedProcess.h"

#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <windows.h>

namespace skz::cli {

namespace {

// Qt's messages, one a line, through std::cerr: a console shows them in its own characters.
void ToStandardError(QtMsgType type, const QMessageLogContext& /*context*/,
                     const QString& message) {
    static std::mutex one;
    const std::scoped_lock lock(one);
    std::cerr << message.toStdString() << "\n" << std::flush;
    if (type == QtFatalMsg) {
        std::_Exit(EXIT_FAILED);
    }
}

} // namespace

void RunUnattended() {
    // No box for a drive that is not ready, a crash (Windows Error Reporting) or a file the
    // loader cannot find: the call fails and says so instead.
    ::SetErrorMode(::GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX |
                   SEM_NOOPENFILEERRORBOX);
    qInstallMessageHandler(ToStandardError);
}

} // namespace skz::cli
