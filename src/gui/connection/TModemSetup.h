#pragma once

// The main window: the connection settings (port, speed, the station's phone number) and
// the buttons that start a piece of work with the station. Each piece of work is one
// connection cycle: open the port, dial, run the feature window, hang up, close the port.

#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class TModemSetup;
}

namespace skz {

class ConnectionCycle;
class StationSession;

class TModemSetup : public QWidget {
    Q_OBJECT

public:
    TModemSetup();
    ~TModemSetup() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class NumberCheck { Required, None };

    void FormCreate();
    void FormClose();
    void ConnTypeChange(int index);
    void CallTARENClick();
    void ArchStartClick();
    void AddedSetClick();
    void USSDClick();
    void GraphIndClick();

    // Runs `featureWindow` with the port open and the call connected.
    void RunConnectionCycle(NumberCheck check, const std::function<void()>& featureWindow);
    bool OpenSelectedPort(ConnectionCycle& cycle);

    // The windows' one station line, handed to every window the main window runs.
    StationSession& session_;
    std::unique_ptr<Ui::TModemSetup> ui_;
};

} // namespace skz
