/*
 * Sets up a PostgreSQL cluster for tests by running the server's own command-line programs. The
 * constructor looks for the programs, hands over the folder if root, then runs initdb and pg_ctl;
 * the first step that fails leaves its reason in error_ and started_ false. Later calls and the
 * destructor go by started_. Run needs bin_ and asPostgres_ settled before its first use.
 */
#include "PgCluster.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>
#include <csignal>
#include <pwd.h>
#include <unistd.h>

namespace skz::test {

namespace {

// With TCP off the number only names the socket file, so clusters in different folders can share
// it.
constexpr int PORT = 5432;
constexpr int PROGRAM_LIMIT_MS = 120000;

// The newest server installed under /usr/lib/postgresql/<version>/bin.
QString ServerBin() {
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as numbers, since as text "9" would sort after "16"; a name that is no whole
    // number, such as "9.6", counts as 0 and comes first.
    std::sort(found.begin(), found.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    // Newest first; a version folder without initdb is passed over for the next older one.
    for (auto version = found.crbegin(); version != found.crend(); ++version) {
        const QString bin = versions.filePath(*version + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb"))) {
            return bin;
        }
    }
    return {};
}

} // namespace

PgCluster::PgCluster() {
    bin_ = ServerBin();
    if (bin_.isEmpty()) {
        error_ = QStringLiteral("no PostgreSQL server under /usr/lib/postgresql (package "
                                "postgresql)");
        return;
    }
    if (!folder_.isValid()) {
        error_ = QStringLiteral("no temporary folder for the cluster");
        return;
    }
    // The temporary folder belongs to root at this point, and initdb, run as postgres, has to
    // create "data" inside it.
    if (::geteuid() == 0) {
        const passwd* postgres = ::getpwnam("postgres");
        if (postgres == nullptr || ::chown(folder_.path().toLocal8Bit().constData(),
                                           postgres->pw_uid, postgres->pw_gid) != 0) {
            error_ = QStringLiteral("running as root, and the folder cannot be handed to the "
                                    "postgres user");
            return;
        }
        asPostgres_ = true;
    }
    const QString data = folder_.filePath(QStringLiteral("data"));
    if (!Run(QStringLiteral("initdb"),
             {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("postgres"),
              QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("--no-sync"),
              QStringLiteral("-E"), QStringLiteral("UTF8")})) {
        return;
    }
    const QString options = QStringLiteral("-c listen_addresses='' -c unix_socket_directories=%1 "
                                           "-p %2 -c fsync=off")
                                .arg(folder_.path())
                                .arg(PORT);
    // With -w, pg_ctl returns once the server is ready for connections, so started_ means it can
    // be used at once.
    if (!Run(QStringLiteral("pg_ctl"),
             {QStringLiteral("-D"), data, QStringLiteral("-l"),
              folder_.filePath(QStringLiteral("server.log")), QStringLiteral("-o"), options,
              QStringLiteral("-w"), QStringLiteral("start")})) {
        return;
    }
    started_ = true;
}

PgCluster::~PgCluster() {
    // An immediate stop skips the closing checkpoint, as the data is thrown away; -w lets the
    // server end before folder_ is destroyed and its files removed.
    if (started_) {
        Run(QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), folder_.filePath(QStringLiteral("data")), QStringLiteral("-m"),
             QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
    }
}

bool PgCluster::Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString path = bin_ + QLatin1Char('/') + program;
    // The "--" ends runuser's own options, so that switches such as -D reach the program.
    if (asPostgres_) {
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                  QStringLiteral("--"), path} +
                          arguments);
    } else {
        process.start(path, arguments);
    }
    // A program that cannot be started, overruns the limit, crashes or exits non-zero fails alike;
    // the merged output supplies the reason.
    if (!process.waitForFinished(PROGRAM_LIMIT_MS) ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error_ =
            QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

bool PgCluster::SignalServer(int signal) {
    QFile pidFile(folder_.filePath(QStringLiteral("data/postmaster.pid")));
    if (!started_ || !pidFile.open(QIODevice::ReadOnly)) {
        return false;
    }
    // The first line of postmaster.pid is the server's process id.
    const pid_t server = static_cast<pid_t>(pidFile.readLine().trimmed().toInt());
    if (server <= 0) {
        return false;
    }
    // The server's children: processes whose parent (the fourth field of their stat) it is.
    const QStringList processes =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& process : processes) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
        if (!stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray text = stat.readAll();
        // The name in parentheses may itself hold spaces, so the split starts after the last ")":
        // "412 (postgres) S 400 1" gives "S", "400", "1", and the parent is fields[1].
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toInt() == server) {
            ::kill(static_cast<pid_t>(process.toInt()), signal);
        }
    }
    // The result tells only whether the server itself was signalled.
    return ::kill(server, signal) == 0;
}

// The socket folder takes the host's place in the address, encoded because a bare slash would end
// the host; `name` goes in unencoded.
QString PgCluster::NewDatabase(const QString& name) {
    if (!started_ ||
        !Run(QStringLiteral("createdb"),
             {QStringLiteral("-h"), folder_.path(), QStringLiteral("-p"), QString::number(PORT),
              QStringLiteral("-U"), QStringLiteral("postgres"), name})) {
        return {};
    }
    // Put together piece by piece: the encoded folder holds "%2F", which arg() would fill.
    return QStringLiteral("postgresql://postgres@") +
           QString::fromLatin1(QUrl::toPercentEncoding(folder_.path())) + QLatin1Char(':') +
           QString::number(PORT) + QLatin1Char('/') + name;
}

} // namespace skz::test
