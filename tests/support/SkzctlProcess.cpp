/*
 * Runs the skzctl executable named by the SKZCTL macro and collects its exit status and both
 * outputs. StartSkzctl and FinishSkzctl share one QProcess and must be called in that order;
 * RunSkzctl does both, while a test that has to act on the running program calls them apart.
 */
#include "SkzctlProcess.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace skz::test {

void StartSkzctl(QProcess& process, const SkzctlSetting& setting, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!setting.locale.isEmpty()) {
        // LC_ALL overrides LANG and every other LC_ variable, so whatever the test inherited
        // cannot mix with the locale asked for.
        environment.insert(QStringLiteral("LC_ALL"), setting.locale);
    }
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(setting.folder).filePath("data"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(setting.folder);
    process.start(QStringLiteral(SKZCTL), arguments);
    EXPECT_TRUE(process.waitForStarted()) << process.errorString().toStdString();
}

SkzctlOutcome FinishSkzctl(QProcess& process, const SkzctlSetting& setting) {
    EXPECT_TRUE(process.waitForFinished(setting.finishMs));
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is reported as
    // -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

SkzctlOutcome RunSkzctl(const SkzctlSetting& setting, const QStringList& arguments) {
    QProcess process;
    StartSkzctl(process, setting, arguments);
    return FinishSkzctl(process, setting);
}

SkzctlOutcome RunSkzctl(const QString& folder, const QStringList& arguments) {
    return RunSkzctl(SkzctlSetting{folder, {}}, arguments);
}

std::string FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
}

} // namespace skz::test
