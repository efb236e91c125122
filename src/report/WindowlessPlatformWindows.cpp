#include "report/WindowlessPlatform.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>
#include <array>
#include <windows.h>

namespace skz::report {

namespace {

constexpr auto PLUGIN = QLatin1StringView("qwindows.dll");

// The folder of the running program.
QString ProgramFolder() {
    std::array<wchar_t, 32768> path{};
    const DWORD size = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    return QFileInfo(QString::fromWCharArray(path.data(), static_cast<qsizetype>(size)))
        .absolutePath();
}

// The folders in which Qt looks for a platform plugin: the one QT_QPA_PLATFORM_PLUGIN_PATH
// names, "platforms" under each of QT_PLUGIN_PATH, under Qt's plugin folder, and under the
// program's folder (where the installer puts it).
QStringList PlatformFolders() {
    QStringList folders;
    if (const QString named = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
        !named.isEmpty()) {
        folders << named;
    }
    QStringList roots =
        qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    roots << QLibraryInfo::path(QLibraryInfo::PluginsPath) << ProgramFolder();
    for (const QString& root : roots) {
        folders << root + QStringLiteral("/platforms");
    }
    return folders;
}

} // namespace

QString UseWindowlessPlatform() {
    qputenv("QT_QPA_PLATFORM", "windows");
    const QStringList folders = PlatformFolders();
    for (const QString& folder : folders) {
        if (QFileInfo(QDir(folder).filePath(PLUGIN)).isFile()) {
            return {};
        }
    }
    return QStringLiteral("Qt's platform plugin %1 is in none of %2: reinstall skz-remote")
        .arg(PLUGIN, QDir::toNativeSeparators(folders.join(QStringLiteral(", "))));
}

} // namespace skz::report
