/*
 * Words a store fault for display: the switch picks a fixed sentence, with the station's number
 * put in where the fault concerns one, and a failed query shows the database's own text.
 */
#include "storetext/StoreErrorText.h"

namespace skz::storetext {

QString StoreErrorText(const store::StoreError& error) {
    switch (error.fault) {
    case store::StoreFault::UnknownStation:
        return QStringLiteral("В базе истории нет станции %1 — её станции перечисляет "
                              "«Открыть станцию…» (или skzctl history).")
            .arg(error.station);
    case store::StoreFault::ConnectionLost:
        return QStringLiteral("the connection to the history database is lost");
    case store::StoreFault::NotOpened:
    case store::StoreFault::QueryFailed:
    case store::StoreFault::None:
        break;
    }
    return error.detail;
}

} // namespace skz::storetext
