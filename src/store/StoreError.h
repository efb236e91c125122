#pragma once

// Why a question to the station history got no answer, or why a read's history was not kept:
// the fault, with the database's own words, the station or the opening's reason kept beside
// it. The history composes no sentence of its own; each face words the fault (the windows,
// the viewer, skzctl).

#include "store/OpenError.h"

#include <QString>
#include <QtGlobal>

namespace skz::store {

enum class StoreFault {
    None,
    NotOpened,      // the history could not be opened; opening: why
    QueryFailed,    // a statement failed or broke off; detail: the database's words
    ConnectionLost, // the connection was gone before a statement, which has no error of its own
    UnknownStation, // the history holds no such station; station: its number
    QueueFull,      // a read's records outran the database; limit: the records that waited
    NoAnswer,       // the database did not answer a read's last commit; limit: seconds waited
};

struct StoreError {
    StoreFault fault = StoreFault::None;
    QString detail;
    QString station;
    OpenError opening;
    qint64 limit = 0;

    bool Failed() const { return fault != StoreFault::None; }
};

inline StoreError FaultError(StoreFault fault) {
    StoreError error;
    error.fault = fault;
    return error;
}

// The history holds no station `station`.
inline StoreError UnknownStationError(const QString& station) {
    StoreError error = FaultError(StoreFault::UnknownStation);
    error.station = station;
    return error;
}

// A statement failed; `words`: the database's.
inline StoreError QueryFailedError(const QString& words) {
    StoreError error = FaultError(StoreFault::QueryFailed);
    error.detail = words;
    return error;
}

inline StoreError NotOpenedError(const OpenError& why) {
    StoreError error = FaultError(StoreFault::NotOpened);
    error.opening = why;
    return error;
}

// A fault that a limit decided (QueueFull, NoAnswer).
inline StoreError LimitError(StoreFault fault, qint64 limit) {
    StoreError error = FaultError(fault);
    error.limit = limit;
    return error;
}

} // namespace skz::store
