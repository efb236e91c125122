#pragma once

// A main window in a fresh working folder whose "Preset.ini" sends COM1 to a simulator.

#include "GoldenFrames.h"
#include "LineBytes.h"
#include "StationSim.h"
#include "WorkFolder.h"
#include "gui/connection/TModemSetup.h"

#include <QComboBox>
#include <QPushButton>
#include <QStringList>
#include <memory>
#include <string>

namespace skz::test {

// The live values of the example exchange: on, remote control, potential stabilisation;
// 48,00 V, 1,50 A, 1,20 V; set-point 500; mains 220,00 V, battery 12,60 V, energy
// 1310,88 kWh, door closed.
QStringList PinnedStation();

// A simulator that dials at once, with `switches` added.
QStringList QuickDial(const QStringList& switches = {});

// How often `part` stands in `text` (overlaps counted).

struct SimSession {
    explicit SimSession(const QStringList& switches);

    // Types the number into the phone box and presses the button.
    void Press(const char* button, const QString& phoneNumber = QStringLiteral("0501234567"));

    WorkFolder work;
    StationSim sim;
    std::unique_ptr<TModemSetup> window;
};

} // namespace skz::test
