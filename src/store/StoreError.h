#pragma once

// Why a question to the station history got no answer: the fault, with the database's own
// words or the station it concerns kept beside it. The history composes no sentence of its
// own; each face words the fault (the viewer, skzctl).

#include <QString>

namespace skz::store {

enum class StoreFault {
    None,
    NotOpened,      // the history could not be opened; detail: why, as the opening gave it
    QueryFailed,    // a statement failed or broke off; detail: the database's words
    ConnectionLost, // the connection was gone before a statement, which has no error of its own
    UnknownStation, // the history holds no such station; station: its number
};

struct StoreError {
    StoreFault fault = StoreFault::None;
    QString detail;
    QString station;

    bool Failed() const { return fault != StoreFault::None; }
};

// The history holds no station `station`.
inline StoreError UnknownStationError(const QString& station) {
    return {StoreFault::UnknownStation, {}, station};
}

} // namespace skz::store
