#pragma once
// A PostgreSQL server of a test's own: initdb into a temporary folder, a
// free port on 127.0.0.1, password logins over TCP, stopped and removed at
// the end. initdb refuses to run as root, so a root test runs the server as
// the "postgres" system user. Used by the tests and the benchmarks.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::test {

class TestPostgres {
public:
    static constexpr const char* kAdmin = "quorvane_admin";
    static constexpr const char* kAdminPassword = "admin-pw";

    // durable: keep PostgreSQL's fsync (the benchmarks); tests go without.
    explicit TestPostgres(bool durable = false) : durable_(durable) {
        bin_ = FindBinaries();
        if (bin_.isEmpty()) {
            error_ = "PostgreSQL is not installed (Debian: apt-get install postgresql)";
            return;
        }
        if (!dir_.isValid()) {
            error_ = "no temporary folder";
            return;
        }
        if (::geteuid() == 0) {
            const passwd* user = ::getpwnam("postgres");
            if (!user) {
                error_ = "running as root, and there is no postgres user to run PostgreSQL as";
                return;
            }
            uid_ = user->pw_uid;
            gid_ = user->pw_gid;
            if (::chown(QFile::encodeName(dir_.path()).constData(), uid_, gid_) != 0) {
                error_ = "the temporary folder cannot be given to the postgres user";
                return;
            }
        }
        QFile password(dir_.filePath("pw"));
        password.open(QIODevice::WriteOnly);
        password.write(kAdminPassword);
        password.close();
        if (uid_ > 0 && ::chown(QFile::encodeName(password.fileName()).constData(), uid_, gid_) != 0) return;
        QString output;
        if (!Run("initdb", {"-D", DataPath(), "-U", kAdmin, "--pwfile", password.fileName(), "-E", "UTF8",
                            "--no-locale", "--auth-local=trust", "--auth-host=scram-sha-256"},
                 &output)) {
            error_ = "initdb failed: " + output;
            return;
        }
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port_ = probe.serverPort();
        probe.close();
        if (!Start()) error_ = "the server did not start: " + log();
    }
    ~TestPostgres() {
        if (running_) Stop();
        QSqlDatabase::removeDatabase(kConnection);
    }
    TestPostgres(const TestPostgres&) = delete;
    TestPostgres& operator=(const TestPostgres&) = delete;

    bool Ready() const { return error_.isEmpty(); }
    const QString& Error() const { return error_; }
    int Port() const { return port_; }
    bool Running() const { return running_; }

    bool Start() {
        QStringList options = {"-p", QString::number(port_), "-k", dir_.path(), "-c", "listen_addresses=127.0.0.1"};
        if (!durable_) options << "-c" << "fsync=off" << "-c" << "synchronous_commit=off";
        running_ = Run("pg_ctl", {"-D", DataPath(), "-l", dir_.filePath("server.log"), "-w", "-t", "60", "-o",
                                  options.join(' '), "start"});
        return running_;
    }
    bool Stop() {
        QSqlDatabase::database(kConnection, false).close();
        running_ = !Run("pg_ctl", {"-D", DataPath(), "-m", "fast", "-w", "-t", "60", "stop"});
        return !running_;
    }

    // postgresql://user:password@127.0.0.1:port/database, the password percent-encoded.
    QString Url(const QString& user, const QString& password, const QString& database) const {
        return QString("postgresql://%1:%2@127.0.0.1:%3/%4")
            .arg(user, QString::fromLatin1(QUrl::toPercentEncoding(password)), QString::number(port_), database);
    }

    // Runs statements as the server's superuser; the first value of the last.
    QVariant Exec(const QStringList& statements, const QString& database = "postgres") {
        QSqlDatabase db = QSqlDatabase::contains(kConnection) ? QSqlDatabase::database(kConnection, false)
                                                               : QSqlDatabase::addDatabase("QPSQL", kConnection);
        if (db.databaseName() != database) db.close();
        db.setHostName("127.0.0.1");
        db.setPort(port_);
        db.setUserName(kAdmin);
        db.setPassword(kAdminPassword);
        db.setDatabaseName(database);
        if (!db.isOpen() && !db.open()) {
            lastError_ = db.lastError().text();
            return {};
        }
        QVariant value;
        QSqlQuery query(db);
        for (const QString& statement : statements) {
            if (!query.exec(statement)) {
                lastError_ = query.lastError().text();
                return {};
            }
            value = query.next() ? query.value(0) : QVariant();
        }
        return value;
    }
    QVariant Value(const QString& sql, const QString& database) { return Exec({sql}, database); }
    const QString& LastError() const { return lastError_; }

    // A database with a role that owns it: what README tells an administrator to make.
    bool MakeDatabase(const QString& database, const QString& role, const QString& password) {
        QString quoted = password;
        quoted.replace("'", "''");
        Exec({QString("CREATE ROLE \"%1\" LOGIN PASSWORD '%2'").arg(role, quoted)});
        return Exec({QString("CREATE DATABASE \"%1\" OWNER \"%2\"").arg(database, role), "SELECT 1"}).isValid();
    }

private:
    static constexpr const char* kConnection = "test-postgres-admin";

    static QString FindBinaries() {
        QStringList versions = QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
        for (const QString& version : versions) {
            const QString bin = "/usr/lib/postgresql/" + version + "/bin";
            if (QFile::exists(bin + "/initdb")) return bin;
        }
        const QString initdb = QStandardPaths::findExecutable("initdb");
        return initdb.isEmpty() ? QString() : QFileInfo(initdb).path();
    }
    QString DataPath() const { return dir_.filePath("data"); }
    QString log() const {
        QFile file(dir_.filePath("server.log"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll().right(2000));
    }
    bool Run(const QString& program, const QStringList& arguments, QString* output = nullptr) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LC_ALL", "C");
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir_.path());
        if (uid_ > 0) {
            const uid_t uid = uid_;
            const gid_t gid = gid_;
            process.setChildProcessModifier([uid, gid] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(126);
            });
        }
        process.start(bin_ + "/" + program, arguments);
        const bool done = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
                          process.exitCode() == 0;
        if (output) *output = QString::fromUtf8(process.readAll());
        return done;
    }

    bool durable_ = false;
    QString bin_;
    QTemporaryDir dir_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    int port_ = 0;
    bool running_ = false;
    QString error_;
    QString lastError_;
};

}  // namespace quorvane::test
