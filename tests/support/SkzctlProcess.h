#pragma once

// skzctl run as its users run it, for the tests that drive the program: in a working folder,
// with the station history's default place inside that folder (never the user's), in the
// locale given, with its exit status and both outputs.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>

namespace skz::test {

struct SkzctlOutcome {
    int status = -1; // -1 when it did not end normally
    std::string out;
    std::string err;
};

struct SkzctlSetting {
    QString folder;
    QString locale;         // LC_ALL; the test's own when empty
    int finishMs = 240'000; // how long a run may take
};

// Starts skzctl; the test fails when it cannot be started.
void StartSkzctl(QProcess& process, const SkzctlSetting& setting, const QStringList& arguments);
// Waits for the end of a started skzctl.
SkzctlOutcome FinishSkzctl(QProcess& process, const SkzctlSetting& setting);
SkzctlOutcome RunSkzctl(const SkzctlSetting& setting, const QStringList& arguments);
// In `folder`, in the test's own locale.
SkzctlOutcome RunSkzctl(const QString& folder, const QStringList& arguments);

// A file's bytes; "<missing>" when it cannot be read.
std::string FileBytes(const QString& path);

} // namespace skz::test
