#pragma once

// Watches one file for the main program rewriting it. The archive read truncates the file
// and then appends a line a record, so changes come in bursts: `Changed` is emitted at most
// once per settling time, while a read goes on as well as after it, and only when the
// file's size, time or presence differs from what was last reported.

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

namespace skz::graphic {

class FileFollower : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds SETTLING{250};

    explicit FileFollower(QObject* parent = nullptr);

    // Follows `path` from now on; its present state counts as seen.
    void Follow(const QString& path);
    // Follows nothing.
    void Stop();

signals:
    void Changed();

private:
    struct Signature {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;

        friend bool operator==(const Signature&, const Signature&) = default;
    };

    Signature Current() const;
    void Noticed();
    void Settled();
    void Watch();

    QString path_;
    Signature seen_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
};

} // namespace skz::graphic
