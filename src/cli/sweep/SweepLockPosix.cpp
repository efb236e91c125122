#include "cli/sweep/SweepLock.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace skz::cli {

namespace {

// /run/lock/skzctl-sweep.lock, or in the temporary folder where there is no /run/lock.
std::string MachineLockPath() {
    const QString runLock = QStringLiteral("/run/lock");
    const QString folder = QFileInfo(runLock).isDir() ? runLock : QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("skzctl-sweep.lock")).toStdString();
}

} // namespace

SweepLock::SweepLock(const std::string& named) {
    const std::string path = named.empty() ? MachineLockPath() : named;
    // Read access is enough for flock, so a lock file another user created serves too.
    int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EACCES) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        problem_ = "cannot open the lock file \"" + path + "\": " + std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        problem_ = error == EWOULDBLOCK
                       ? "another sweep is running on this machine (it holds \"" + path + "\")"
                       : "cannot lock \"" + path + "\": " + std::strerror(error);
        return;
    }
    handle_ = fd;
}

SweepLock::~SweepLock() {
    if (Held()) {
        ::close(static_cast<int>(handle_));
    }
}

} // namespace skz::cli
