#pragma once

// skzctl run as its users run it, for the tests of the history through the program: in a
// working folder, with its exit status and both outputs.

#include <QString>
#include <QStringList>
#include <string>

namespace skz::test {

struct SkzctlOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

SkzctlOutcome RunSkzctl(const QString& folder, const QStringList& arguments);

// A file's bytes; "<missing>" when it cannot be read.
std::string FileBytes(const QString& path);

} // namespace skz::test
