#pragma once

// A way out of a statement that waits on a database server that no longer answers (a server
// stopped, a VPN that dropped without a reset): the connection's socket, read once in the
// thread that owns the connection, can be shut down from another thread, and the waiting
// statement then fails at once instead of waiting for ever. SQLite has no socket: nothing to
// cut.

class QSqlDatabase;

namespace skz::store {

inline constexpr int NO_SOCKET = -1;

// The socket of an open PostgreSQL connection; NO_SOCKET for any other.
int ConnectionSocket(const QSqlDatabase& db);

// Shuts the socket down both ways; the descriptor stays open for its owner to close.
void CutConnection(int socket);

} // namespace skz::store
