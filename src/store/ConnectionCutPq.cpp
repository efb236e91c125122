#include "store/ConnectionCut.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <cstring>
#include <libpq-fe.h>
#include <sys/socket.h>

namespace skz::store {

int ConnectionSocket(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || std::strcmp(handle.typeName(), "PGconn*") != 0) {
        return NO_SOCKET;
    }
    PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
    return connection ? PQsocket(connection) : NO_SOCKET;
}

void CutConnection(int socket) {
    if (socket != NO_SOCKET) {
        ::shutdown(socket, SHUT_RDWR);
    }
}

} // namespace skz::store
