/*
 * Checks that a follower reports changes to a path rather than to one file: rewritten, appended
 * to, deleted, made anew or absent at first. The tests share one path in a temporary folder,
 * cleared before each, and each connects its spy before Follow and then lets the event loop run
 * until the signal comes.
 */
#include "graphic/FileFollower.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace skz::graphic {

class FileFollowerTest : public QObject {
    Q_OBJECT

private:
    QString Path() const { return folder_.filePath("TextRes.txt"); }

    // Truncate rewrites the file in place, Append adds to it; a short write counts as a failure.
    bool Write(const QByteArray& text, QIODevice::OpenMode mode = QIODevice::Truncate) {
        QFile file(Path());
        return file.open(QIODevice::WriteOnly | mode) && file.write(text) == text.size();
    }

    QTemporaryDir folder_;

private slots:
    void init() {
        QVERIFY(folder_.isValid());
        QFile::remove(Path());
    }

    void rewrittenInPlace() {
        QVERIFY(Write("first\r\n"));
        FileFollower follower;
        QSignalSpy changed(&follower, &FileFollower::Changed);
        follower.Follow(Path());
        QVERIFY(Write("second, longer\r\n"));
        QVERIFY(changed.wait());
        QCOMPARE(changed.count(), 1);
    }

    void followedWhileItGrows() {
        QVERIFY(Write(""));
        FileFollower follower;
        QSignalSpy changed(&follower, &FileFollower::Changed);
        follower.Follow(Path());
        for (int line = 1; line <= 3; ++line) {
            QVERIFY(Write("line\r\n", QIODevice::Append));
            // Waiting for each line's signal before the next write keeps two writes from sharing
            // one signal.
            QTRY_COMPARE(changed.count(), line);
        }
    }

    void deletedAndWrittenAnew() {
        QVERIFY(Write("first\r\n"));
        FileFollower follower;
        QSignalSpy changed(&follower, &FileFollower::Changed);
        follower.Follow(Path());
        QVERIFY(QFile::remove(Path()));
        QVERIFY(changed.wait());
        QVERIFY(Write("again\r\n"));
        QTRY_COMPARE(changed.count(), 2);
        // The file made after the deletion must itself be followed, not only its appearance.
        QVERIFY(Write("and again, in place\r\n"));
        QTRY_COMPARE(changed.count(), 3);
    }

    void missingAtFirstThenCreated() {
        FileFollower follower;
        QSignalSpy changed(&follower, &FileFollower::Changed);
        follower.Follow(Path());
        QVERIFY(Write("now it is there\r\n"));
        QVERIFY(changed.wait());
    }
};

} // namespace skz::graphic

QTEST_GUILESS_MAIN(skz::graphic::FileFollowerTest)
#include "FileFollowerTest.moc"
