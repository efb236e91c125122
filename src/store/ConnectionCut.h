#pragma once

// A way out of a statement that waits on a database server that no longer answers (a server
// stopped, a VPN that dropped without a reset): a duplicate of the connection's socket, taken
// in the thread that owns the connection, can be shut down from another thread, and the
// waiting statement then fails at once instead of waiting for ever. The duplicate is the
// taker's own: the connection may close its socket at any time, and the number cut is never
// one that the system has handed out again meanwhile. SQLite has no socket: nothing to cut.

class QSqlDatabase;

namespace skz::store {

inline constexpr int NO_SOCKET = -1;

// A duplicate of the socket of an open PostgreSQL connection, to be released with
// ReleaseSocket; NO_SOCKET for any other.
int ConnectionSocket(const QSqlDatabase& db);

// Shuts the socket down both ways, for every descriptor of it; the descriptor stays open.
void CutConnection(int socket);

// Closes a duplicate that ConnectionSocket gave.
void ReleaseSocket(int socket);

} // namespace skz::store
