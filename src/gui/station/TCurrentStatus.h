#pragma once

// The live parameters window: the station's output, potential, mains, battery, energy,
// temperature, door and state; single reads on a click, the set-point, and polling every
// 2.5 s with a short log that says why a read failed.

#include "link/modbus/Exchange.h"
#include "proto/modbus/ModBusDef.h"
#include "proto/station/LiveFields.h"
#include "station/setpoint/SetPointSequence.h"

#include <QDialog>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QLineEdit;
class QLabel;

namespace Ui {
class TCurrentStatus;
}

namespace skz {

class StationSession;

// The last set-point put into a request by the window run last; -1 until the first one
// after the window opened. Set by RunScanParam when the window has closed.
extern std::int32_t TaskValue;

class TCurrentStatus : public QDialog {
    Q_OBJECT

public:
    // The live window on `session`'s call.
    explicit TCurrentStatus(StationSession& session);
    ~TCurrentStatus() override;

    // The last set-point put into a request; -1 until the first one.
    std::int32_t LastTaskValue() const { return taskValue_; }

protected:
    // Escape does nothing here: the window closes from its close button only, since
    // closing it ends the call.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // An edit that shows a live value, with the texts of its single read.
    struct SingleRead {
        QLineEdit* target;
        LiveValue value;
        QString caption;
        QString logText;
    };

    void ScanRunChange(bool ticked);
    void ScanDataTmrTimer();
    // One request of a polling tick, with the timer off around it.
    ExchangeResult PollRequest(std::int32_t reg, std::span<std::int32_t> values);
    void ReadSingleValue(const SingleRead& read);
    // Shows every live value that a block read from `firstRegister` holds.
    void ShowValuesIn(std::int32_t firstRegister, std::span<const std::int32_t> block);
    void StatusOutClick();
    void TaskSetChange(int position);
    void TaskTrsmClick();

    // The status click's steps: the status word and the door, each under the three-failure
    // rule; the reference electrode judged from the values on screen.
    StationStatusSteps StatusSteps();
    // One register under the three-failure rule; none when the user gave up.
    std::optional<std::int32_t> ReadRegister(const QString& caption, std::int32_t reg);
    // A value the reference-electrode check looks at, from the screen.
    std::optional<double> OnScreen(ElectrodeInput input);
    void ApplyStatusWord(std::int32_t status);
    void ShowStatusTexts(const StatusTexts& texts);
    void ShowDoor(bool open);
    void AddLogLine(const QString& text);
    void AppendToLog(const QString& text);
    // The value of an edit in the regional format; reports the text and gives none when it
    // is not a number.
    std::optional<double> NumberIn(const QLineEdit* edit);

    StationSession& session_;
    std::int32_t taskValue_ = -1;
    std::unique_ptr<Ui::TCurrentStatus> ui_;
    std::vector<SingleRead> reads_;
    QTimer ScanDataTmr{this};
    // A click's request or repeat question is in progress: polling ticks wait.
    bool clickInProgress_ = false;
};

// Runs the live parameters window modally; returns when the user has closed it.
void RunScanParam(QWidget* owner, StationSession& session);

} // namespace skz
