/*
 * Takes the machine-wide sweep lock without waiting and turns a failure into a text for the
 * caller. The constructor does not throw on a failed open or lock: it leaves `fd_` at -1, so
 * `Held()` must be asked before a sweep starts.
 */
#include "cli/SweepLock.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace skz::cli {

namespace {

constexpr const char* LOCK_NAME = "skzctl-sweep.lock";

} // namespace

std::string DefaultSweepLockPath() {
    const QString runLock = QStringLiteral("/run/lock");
    const QString folder = QFileInfo(runLock).isDir() ? runLock : QDir::tempPath();
    return QDir(folder).filePath(QString::fromLatin1(LOCK_NAME)).toStdString();
}

SweepLock::SweepLock(const std::string& path) {
    // Read access is enough for flock, so a lock file another user created serves too.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    // An existing file may still open without O_CREAT where the creating open was refused.
    if (fd_ < 0 && errno == EACCES) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd_ < 0) {
        problem_ = "cannot open the lock file \"" + path + "\": " + std::strerror(errno);
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since `close` may overwrite errno.
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        problem_ = error == EWOULDBLOCK
                       ? "another sweep is running on this machine (it holds \"" + path + "\")"
                       : "cannot lock \"" + path + "\": " + std::strerror(error);
    }
}

SweepLock::~SweepLock() {
    // Closing the descriptor releases the lock; the file itself stays.
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

} // namespace skz::cli
