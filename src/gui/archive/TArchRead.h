#pragma once

// The archive window: reads the station's measurement archive into the memo and into
// "TextRes.txt", clears it on the station, and shows and sets the archiving period.

#include "link/archive/ArchiveSession.h"
#include "station/archive/RecordedArchiveRead.h"

#include <QDialog>
#include <QTimer>
#include <cstdint>
#include <memory>

namespace Ui {
class TArchRead;
}

namespace skz {

class StationSession;

// The read's state: idle, start requested, send, receive records, end requested.
inline constexpr std::int32_t ARCH_IDLE = 255;
inline constexpr std::int32_t ARCH_START = 0;
inline constexpr std::int32_t ARCH_SEND = 1;
inline constexpr std::int32_t ARCH_RECEIVE = 2;
inline constexpr std::int32_t ARCH_END = 5;
// The read state of the archive window run last, as it closed; set by RunArchRead.
extern std::int32_t StatReadArch;

class TArchRead : public QDialog {
    Q_OBJECT

public:
    // The archive window on `session`'s call. `station`: the number dialled, under which
    // the read goes into the station history (none when empty).
    explicit TArchRead(StationSession& session, QString station = {});
    ~TArchRead() override;

    // The read's state (ARCH_IDLE while no read runs).
    std::int32_t ReadState() const { return readState_; }

    // Every way of closing the window (its close button, Escape) comes here.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    // Escape during a read ends the read and leaves the window open; while idle it closes
    // the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormOnShow();
    void FormClose();
    void StartReadClick();
    void ClrArchivClick();
    void TimerScanArchTimer();
    void SendHistory();
    void ReceiveRecord();
    void EndRead();
    void StartRecording();
    void EndRecording(const ArchReadSummary& summary);
    void AddLine(const QString& line);
    // Before a command: after a read that ended early, waits for the station to stop
    // streaming. False when the user gave the wait up with Escape: the command is not sent.
    bool LineQuietForCommand();
    // The period chosen in the list, in seconds.
    std::int32_t ChosenPeriod() const;
    void ShowPeriod(std::int32_t seconds);

    StationSession& line_;
    std::int32_t readState_ = ARCH_IDLE;
    std::unique_ptr<Ui::TArchRead> ui_;
    QTimer TimerScanArch{this};
    std::unique_ptr<ArchiveSession> session_;
    QString station_;
    std::unique_ptr<RecordedArchiveRead> recording_;
    bool shown_ = false;
    bool closing_ = false;
    // A record wait runs in the request window over this one.
    bool waitInProgress_ = false;
    // Escape came during a record wait: the read ends when the wait returns.
    bool endAfterWait_ = false;
};

// Runs the archive window modally for the station dialled; returns when the user has
// closed it.
void RunArchRead(QWidget* main, StationSession& session, const QString& station = {});

} // namespace skz
