#pragma once

// The live parameters window: the station's output, potential, mains, battery, energy,
// temperature, door and state; single reads on a click, the set-point, and polling every
// 2.5 s with a short log.

#include "proto/modbus/ModBusDef.h"

#include <QDialog>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>

class QLineEdit;
class QLabel;

namespace Ui {
class TCurrentStatus;
}

namespace skz {

// The last set-point put into a request; -1 until the first one after the window opened.
extern std::int32_t TaskValue;
// The stabilisation mode last decoded from the status word: 0 none yet, 1 voltage,
// 2 current, 3 potential.
extern std::int32_t ModeCntrVar;

class TCurrentStatus : public QDialog {
    Q_OBJECT

public:
    TCurrentStatus();
    ~TCurrentStatus() override;

protected:
    // Escape does nothing here: the window closes from its close button only, since
    // closing it ends the call.
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Shown { Hundredths, SignedPotential, Energy };
    struct SingleRead {
        QLineEdit* target;
        std::int32_t reg;
        std::int32_t count;
        QString caption;
        Shown shown;
        QString logText;
    };

    void ScanRunChange(bool ticked);
    void ScanDataTmrTimer();
    // One request of a polling tick, with the timer off around it.
    std::int32_t PollRequest(std::int32_t reg);
    void ReadSingleValue(const SingleRead& read);
    // false when a value on screen was not a number and the click stopped there.
    bool StatusOutClick();
    // Whether the reference electrode has failed; none when a value on screen is not a number.
    std::optional<bool> ReferenceElectrodeFailed();
    void TaskSetChange(int position);
    void TaskTrsmClick();

    void ApplyStatusWord(std::int32_t status);
    void ShowDoor(std::int32_t door);
    void AddLogLine(const QString& text);
    void AppendToLog(const QString& text);
    // The value of an edit in the regional format; reports the text and gives none when it
    // is not a number.
    std::optional<double> NumberIn(const QLineEdit* edit);

    std::unique_ptr<Ui::TCurrentStatus> ui_;
    QTimer ScanDataTmr{this};
    std::array<std::int32_t, 17> scanValues_{};
    // A click's request or repeat question is in progress: polling ticks wait.
    bool clickInProgress_ = false;
};

// Runs the live parameters window modally; returns when the user has closed it.
void RunScanParam(QWidget* owner);

} // namespace skz
