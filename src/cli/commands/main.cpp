// skzctl: the station from the command line.

#include "cli/commands/Skzctl.h"
#include "cli/common/BinaryStandardStreams.h"
#include "cli/common/CommandLine.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <iostream>
#include <memory>

int main(int argc, char** argv) {
    skz::cli::UseBinaryStandardStreams();
    const std::vector<std::string> args(argv + 1, argv + argc);
    // A report lays out text, and QtGui's fonts need a QGuiApplication. It never shows a
    // window, so it takes the offscreen platform: a scheduled job or an SSH session has no
    // display, and one that has gains nothing from it.
    std::unique_ptr<QCoreApplication> application;
    if (skz::cli::ParseCommandLine(args).invocation.command == skz::cli::Command::Report) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    return skz::cli::RunSkzctl(args, std::cout, std::cerr);
}
