#include "store/ConnectionCut.h"

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <fcntl.h>
#include <libpq-fe.h>
#include <sys/socket.h>
#include <unistd.h>

namespace skz::store {

int ConnectionSocket(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Qt 6 names the handle's type after the structure behind libpq's typedef.
    const QByteArrayView type = handle.isValid() ? handle.typeName() : "";
    if (type != "pg_conn*" && type != "PGconn*") {
        return NO_SOCKET;
    }
    PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
    const int socket = connection ? PQsocket(connection) : NO_SOCKET;
    // Not inherited by a program started meanwhile (the sweep's workers).
    return socket < 0 ? NO_SOCKET : ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
}

void CutConnection(int socket) {
    if (socket != NO_SOCKET) {
        ::shutdown(socket, SHUT_RDWR);
    }
}

void ReleaseSocket(int socket) {
    if (socket != NO_SOCKET) {
        ::close(socket);
    }
}

} // namespace skz::store
