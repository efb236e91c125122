#include "link/serial/PortAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <algorithm>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace skz {

namespace {

// The program holding the UUCP-style lock file of the device ("LCK..ttyS0" in one of the
// usual lock folders, as Qt Serial Port and other serial programs write it); empty when
// there is none or it names no process.
std::string LockHolder(const QString& device) {
    QString name = device;
    if (name.startsWith(QStringLiteral("/dev/"))) {
        name.remove(0, 5);
    }
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    for (const char* folder : {"/var/lock", "/run/lock", "/etc/locks", "/var/spool/locks",
                               "/var/spool/uucp", "/tmp", "/var/tmp", "/var/lock/lockdev"}) {
        const QString path = QString::fromLatin1(folder) + QStringLiteral("/LCK..") + name;
        if (!QFileInfo::exists(path)) {
            continue;
        }
        qint64 pid = 0;
        QString host;
        QString program;
        if (QLockFile(path).getLockInfo(&pid, &host, &program) && pid > 0) {
            const QString who = program.isEmpty()
                                    ? QStringLiteral("PID %1").arg(pid)
                                    : QStringLiteral("%1, PID %2").arg(program).arg(pid);
            return who.toStdString();
        }
    }
    return {};
}

} // namespace

ByteDevice::Failure PermissionFailure(const std::string& device, std::string reason) {
    ByteDevice::Failure failure{std::move(reason), false, false, {}};
    // A lock file or EBUSY reads as a permission error: with the rights to the device, the
    // port is in use, not refused.
    if (::access(device.c_str(), R_OK | W_OK) == 0) {
        failure.inUse = true;
        failure.holder = LockHolder(QFile::decodeName(device.c_str()));
    } else {
        failure.accessDenied = true;
    }
    return failure;
}

std::string OwningGroup(const std::string& device) {
    struct stat status {};
    if (::stat(device.c_str(), &status) == 0) {
        if (const group* owner = ::getgrgid(status.st_gid)) {
            return owner->gr_name;
        }
    }
    return {};
}

bool InGroup(const std::string& name) {
    const group* wanted = ::getgrnam(name.c_str());
    if (wanted == nullptr) {
        return false;
    }
    if (wanted->gr_gid == ::getegid()) {
        return true;
    }
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0 && ::getgroups(count, groups.data()) == count) {
        return std::find(groups.begin(), groups.end(), wanted->gr_gid) != groups.end();
    }
    return false;
}

} // namespace skz
