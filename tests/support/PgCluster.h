#pragma once

// A private PostgreSQL server for one test program: a cluster made with initdb in a
// temporary folder, listening on a socket in that folder only (no TCP), with trust for its
// own socket, stopped and removed when the object goes. Run as the postgres user when the
// tests run as root, since the server refuses to run as root.

#include <QString>
#include <QTemporaryDir>

namespace skz::test {

class PgCluster {
public:
    PgCluster();
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // Empty when the server runs; else why it does not.
    const QString& Error() const { return error_; }

    // A new empty database in the cluster, as the history's postgresql:// address (empty on
    // failure, with Error() set).
    QString NewDatabase(const QString& name);

    // Sends `signal` to the server and every process it started (SIGSTOP: a server that
    // stops answering, its sockets still open; SIGCONT: back). False when it does not run.
    bool SignalServer(int signal);

private:
    // Runs a program of the server's bin folder, as the postgres user when root.
    bool Run(const QString& program, const QStringList& arguments);

    QTemporaryDir folder_{QStringLiteral("/tmp/skz-pg-XXXXXX")};
    QString bin_;
    bool asPostgres_ = false;
    bool started_ = false;
    QString error_;
};

} // namespace skz::test
