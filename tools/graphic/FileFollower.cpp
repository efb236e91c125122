/*
 * Follows one file through a watch on the file and another on its folder. A notice from either
 * starts a single-shot timer; when it runs out, the watches are renewed and the file's signature
 * is compared with the last one seen, and only a difference is signalled.
 */
#include "graphic/FileFollower.h"

#include <QFileInfo>

namespace skz::graphic {

FileFollower::FileFollower(QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(SETTLING);
    connect(&settle_, &QTimer::timeout, this, &FileFollower::Settled);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &FileFollower::Noticed);
    // A file that is deleted and written anew is no longer watched: its folder tells.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FileFollower::Noticed);
}

void FileFollower::Stop() {
    if (!watcher_.files().isEmpty()) {
        watcher_.removePaths(watcher_.files());
    }
    if (!watcher_.directories().isEmpty()) {
        watcher_.removePaths(watcher_.directories());
    }
    // A pending timeout must not fire once the path is cleared.
    settle_.stop();
    path_.clear();
}

void FileFollower::Follow(const QString& path) {
    Stop();
    path_ = QFileInfo(path).absoluteFilePath();
    seen_ = Current();
    Watch();
}

FileFollower::Signature FileFollower::Current() const {
    const QFileInfo info(path_);
    // A missing file has the default signature, so two absences compare equal while vanishing or
    // appearing counts as a change.
    if (!info.exists()) {
        return {};
    }
    return {true, info.size(), info.lastModified()};
}

void FileFollower::Noticed() {
    // Not restarted by later changes, so a long read is followed as it goes.
    if (!settle_.isActive()) {
        settle_.start();
    }
}

void FileFollower::Settled() {
    // Watching again comes before the signature is taken, so a later change to a recreated file
    // still gives a notice.
    Watch();
    const Signature now = Current();
    if (now == seen_) {
        return;
    }
    // Stored before the signal, so a slot that calls Follow does not have its new signature
    // overwritten.
    seen_ = now;
    emit Changed();
}

void FileFollower::Watch() {
    const QString folder = QFileInfo(path_).absolutePath();
    if (!watcher_.directories().contains(folder)) {
        watcher_.addPath(folder);
    }
    if (QFileInfo::exists(path_) && !watcher_.files().contains(path_)) {
        watcher_.addPath(path_);
    }
}

} // namespace skz::graphic
