// skzctl: the station from the command line.

#include "cli/commands/Skzctl.h"
#include "cli/common/BinaryStandardStreams.h"
#include "cli/common/CommandLine.h"
#include "cli/common/ConsoleStreams.h"
#include "cli/common/ExitStatus.h"
#include "cli/common/ProgramArguments.h"
#include "cli/common/UnattendedProcess.h"
#include "report/WindowlessPlatform.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <iostream>
#include <memory>

namespace {

// A report, and the fleet's record as a PDF or HTML, lay out text, and QtGui's fonts need a
// QGuiApplication; it never shows a window. Every other command, and the help of any, needs
// no more than QtCore.
bool LaysOutAReport(const std::vector<std::string>& args) {
    const skz::cli::ParsedCommandLine parsed = skz::cli::ParseCommandLine(args);
    const skz::cli::Invocation& invocation = parsed.invocation;
    if (!parsed.error.empty() || invocation.help) {
        return false;
    }
    return invocation.command == skz::cli::Command::Report ||
           (invocation.command == skz::cli::Command::Fleet &&
            (invocation.Has("pdf") || invocation.Has("html")));
}

} // namespace

int main(int argc, char** argv) {
    skz::cli::RunUnattended();
    skz::cli::UseBinaryStandardStreams();
    skz::cli::UseConsoleText();
    const std::vector<std::string> args = skz::cli::ProgramArguments(argc, argv);
    // Qt is given the program's name alone: the arguments are skzctl's, none of them Qt's.
    int qtArgc = 1;
    std::unique_ptr<QCoreApplication> application;
    if (LaysOutAReport(args)) {
        if (const QString problem = skz::report::UseWindowlessPlatform(); !problem.isEmpty()) {
            std::cerr << "skzctl: " << problem.toStdString() << "\n" << std::flush;
            return skz::cli::EXIT_FAILED;
        }
        application = std::make_unique<QGuiApplication>(qtArgc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(qtArgc, argv);
    }
    return skz::cli::RunSkzctl(args, std::cout, std::cerr);
}
