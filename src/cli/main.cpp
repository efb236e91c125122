// skzctl: the station from the command line.

#include "cli/Skzctl.h"

#include <QCoreApplication>
#include <iostream>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return skz::cli::RunSkzctl(args, std::cout, std::cerr);
}
