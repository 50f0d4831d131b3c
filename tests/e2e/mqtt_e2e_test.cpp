// The real program without a screen on the simulator, publishing to a real
// mosquitto broker started here on a free port; a web hook is a small
// receiver of the test's own.
#include <QTcpSocket>
#include <pwd.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "E2eSupport.h"

namespace quorvane::e2e {
namespace {

constexpr const char* kMosquitto = "/usr/sbin/mosquitto";
constexpr const char* kTopic = "quorvane/attic";
using Json = nlohmann::json;

// Runs a program to its end, its output kept out of the test's.
void Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
}

// A broker with one user ("ha", password "pw"), listening on 127.0.0.1; with
// tls, only over TLS with a certificate for 127.0.0.1 made here (CaFile()).
class Broker {
public:
    explicit Broker(bool tls = false) : port_(FreePort()) {
        const QString passwords = dir_.path() + "/passwords";
        Run("mosquitto_passwd", {"-c", "-b", passwords, "ha", "pw"});
        // Run as root, the broker would change to its own user; it stays as whoever starts it.
        const passwd* user = getpwuid(getuid());
        QFile conf(dir_.path() + "/mosquitto.conf");
        conf.open(QIODevice::WriteOnly);
        conf.write(QString("listener %1 127.0.0.1\nallow_anonymous false\npassword_file %2\nuser %3\n"
                           "persistence false\n")
                       .arg(port_)
                       .arg(passwords, user ? user->pw_name : "root")
                       .toUtf8());
        if (tls) {
            Run("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                                          "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                                          dir_.path() + "/key.pem", "-out", CaFile()});
            conf.write(QString("certfile %1\nkeyfile %2\n").arg(CaFile(), dir_.path() + "/key.pem").toUtf8());
        }
        conf.close();
        Start();
    }
    ~Broker() { Stop(); }
    bool Available() const { return QFile::exists(kMosquitto); }
    quint16 Port() const { return port_; }
    QString CaFile() const { return dir_.path() + "/cert.pem"; }
    void Start() {
        broker_.start(kMosquitto, {"-c", dir_.path() + "/mosquitto.conf"});
        WaitUntil([&] {
            QTcpSocket probe;
            probe.connectToHost("127.0.0.1", port_);
            return probe.waitForConnected(100);
        }, 5000);
    }
    void Stop() {
        broker_.terminate();
        broker_.waitForFinished(3000);
    }

private:
    QTemporaryDir dir_;
    quint16 port_;
    QProcess broker_;
};

// mosquitto_sub on the station's topics and Home Assistant's: every message
// as "RETAINED TOPIC PAYLOAD".
class Listener {
public:
    explicit Listener(quint16 port, const QString& caFile = {}) {
        QStringList arguments{"-h", "127.0.0.1", "-p", QString::number(port), "-u", "ha", "-P", "pw", "-q", "1",
                              "-t", QString(kTopic) + "/#", "-t", "homeassistant/#", "-F", "%r %t %p"};
        if (!caFile.isEmpty()) arguments << "--cafile" << caFile;
        sub_.start("mosquitto_sub", arguments);
        sub_.waitForStarted(3000);
    }
    ~Listener() {
        sub_.kill();
        sub_.waitForFinished(3000);
    }
    // Waits for a message on topic whose payload passes the test (any
    // message so far, in the order they came).
    std::optional<std::string> Next(const std::string& topic, const std::function<bool(const std::string&)>& test,
                                    int withinMs = 8000) {
        std::optional<std::string> found;
        WaitUntil([&] {
            while (sub_.canReadLine()) lines_.push_back(sub_.readLine().trimmed().toStdString());
            for (size_t i = 0; i < lines_.size() && !found; ++i) {
                const std::string& line = lines_[i];
                const size_t space = line.find(' ', 2);
                if (line.compare(2, space - 2, topic) != 0) continue;
                const std::string payload = space == std::string::npos ? "" : line.substr(space + 1);
                if (test(payload)) found = line.substr(0, 1) + " " + payload;
            }
            return found.has_value();
        }, withinMs);
        return found;
    }

private:
    QProcess sub_;
    std::vector<std::string> lines_;
};

bool Any(const std::string&) { return true; }

// A web hook: keeps the body of every POST and answers 200.
class HookReceiver {
public:
    HookReceiver() {
        server_.listen(QHostAddress("127.0.0.1"));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0) return;
                const QByteArray head = buffer->left(end).toLower();
                const qsizetype at = head.indexOf("content-length:");
                const int length = at < 0 ? 0 : head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toInt();
                if (buffer->size() < end + 4 + length) return;
                bodies.push_back(buffer->mid(end + 4, length).toStdString());
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
            });
        });
    }
    quint16 Port() const { return server_.serverPort(); }
    std::vector<std::string> bodies;

private:
    QTcpServer server_;
};

QProcess* StartStation(const AppFolder& folder, QProcess& program) {
    StartQuorvane(program, {"--headless", "--mqtt", "--app-dir", folder.Path()}, ProgramEnvironment("xcb"));
    program.waitForStarted(5000);
    return &program;
}

TEST(MqttEndToEnd, AStationPublishesStateHitsAlertsAndDiscoveryTakesKeysAndIsSeenToGo) {
    App();
    Broker broker;
    if (!broker.Available()) GTEST_SKIP() << "no mosquitto broker installed";
    HookReceiver hook;
    AppFolder folder;
    auto radio = StartRadio(folder);
    radio->SetOverride(Idle());
    folder.SaveComSettings();
    folder.Write("mqtt.txt", "url=mqtt://ha:pw@127.0.0.1:" + std::to_string(broker.Port()) + "\r\ntopic=" + kTopic +
                                 "\r\ncommands=1\r\n");
    folder.Write("alerts.txt", "154.43\r\nnotify=http://127.0.0.1:" + std::to_string(hook.Port()) + "/hook\r\n");
    Listener listener(broker.Port());
    QProcess program;
    StartStation(folder, program);

    const std::string topic = kTopic;
    ASSERT_EQ(listener.Next(topic + "/availability", Any), "0 online") << program.readAllStandardError().toStdString();
    // What a newcomer (Home Assistant starting later) is given: retained.
    Listener late(broker.Port());
    EXPECT_EQ(late.Next(topic + "/availability", Any), "1 online");
    const auto receiving = late.Next("homeassistant/binary_sensor/quorvane_attic/receiving/config", Any);
    ASSERT_TRUE(receiving);
    EXPECT_EQ(receiving->substr(0, 1), "1");
    EXPECT_EQ(Json::parse(receiving->substr(2))["state_topic"], topic + "/state");
    EXPECT_TRUE(listener.Next(topic + "/state", [](const std::string& p) {
        return Json::parse(p)["line1"] == "Scanning...";
    }));

    // A watched channel: the hit starts and ends on the broker, the alert
    // goes there and to the web hook.
    Transmission(*radio, Reception("County Fire", "Dispatch", "01544300"), 1200);
    const auto start = listener.Next(topic + "/hit", [](const std::string& p) { return Json::parse(p)["event"] == "start"; });
    ASSERT_TRUE(start);
    EXPECT_EQ(start->substr(0, 1), "0");  // not retained
    EXPECT_EQ(Json::parse(start->substr(2))["frequency_hz"], 154430000);
    EXPECT_TRUE(listener.Next(topic + "/state", [](const std::string& p) { return Json::parse(p)["receiving"] == true; }));
    EXPECT_TRUE(listener.Next(topic + "/alert", [](const std::string& p) { return Json::parse(p)["frequency"] == "154.4300"; }));
    radio->SetOverride(Idle());
    const auto end = listener.Next(topic + "/hit", [](const std::string& p) { return Json::parse(p)["event"] == "end"; });
    ASSERT_TRUE(end);
    EXPECT_GT(Json::parse(end->substr(2))["duration"].get<double>(), 0.5);
    EXPECT_TRUE(WaitUntil([&] { return !hook.bodies.empty(); }, 8000));
    if (!hook.bodies.empty()) {
        EXPECT_EQ(Json::parse(hook.bodies.front())["frequency"], "154.4300");
    }

    // A key asked for on the broker reaches the scanner as the keypad's would.
    const size_t mark = radio->ReceivedCommands().size();
    QProcess::execute("mosquitto_pub", {"-h", "127.0.0.1", "-p", QString::number(broker.Port()), "-u", "ha", "-P", "pw",
                                        "-t", QString(kTopic) + "/key", "-m", "scan"});
    EXPECT_TRUE(WaitUntil([&] {
        const auto sent = NonPollCommands(*radio, mark);
        return std::find(sent.begin(), sent.end(), "KEY,S,P") != sent.end();
    }, 5000));

    // The broker goes away and comes back: the station connects again by itself.
    broker.Stop();
    broker.Start();
    Listener again(broker.Port());
    EXPECT_TRUE(again.Next(topic + "/availability", [](const std::string& p) { return p == "online"; }));
    EXPECT_TRUE(again.Next(topic + "/state", Any));

    // Killed outright, the station is seen to go: the broker's last will.
    program.kill();
    program.waitForFinished(3000);
    EXPECT_TRUE(again.Next(topic + "/availability", [](const std::string& p) { return p == "offline"; }));
    Listener after(broker.Port());
    EXPECT_EQ(after.Next(topic + "/availability", Any), "1 offline");
}

TEST(MqttEndToEnd, ARefusingOrAbsentBrokerIsSaidAndTriedAgainWhileThePollGoesOn) {
    App();
    Broker broker;
    if (!broker.Available()) GTEST_SKIP() << "no mosquitto broker installed";
    AppFolder folder;
    auto radio = StartRadio(folder);
    folder.SaveComSettings();
    folder.Write("mqtt.txt", "url=mqtt://ha:wrong@127.0.0.1:" + std::to_string(broker.Port()) + "\r\n");
    QProcess program;
    StartStation(folder, program);
    QString said;
    EXPECT_TRUE(WaitUntil([&] {
        said += QString::fromUtf8(program.readAllStandardError());
        return said.contains("MQTT: broker refused the password - reconnecting in 2 s");
    }, 10000)) << said.toStdString();
    broker.Stop();
    EXPECT_TRUE(WaitUntil([&] {
        said += QString::fromUtf8(program.readAllStandardError());
        return said.contains(QRegularExpression("MQTT: cannot reach mqtt://127.0.0.1:\\d+ .* - reconnecting in \\d+ s"));
    }, 10000)) << said.toStdString();
    // The poll never waited for the broker.
    const size_t polls = radio->ReceivedCommands().size();
    EXPECT_TRUE(WaitUntil([&] { return radio->ReceivedCommands().size() >= polls + 15; }, 2000));
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(MqttEndToEnd, OverTlsTheStationTrustsTheAuthorityItIsGiven) {
    App();
    Broker broker(true);
    if (!broker.Available()) GTEST_SKIP() << "no mosquitto broker installed";
    AppFolder folder;
    auto radio = StartRadio(folder);
    folder.SaveComSettings();
    folder.Write("mqtt.txt", "url=mqtts://ha:pw@127.0.0.1:" + std::to_string(broker.Port()) + "\r\ntopic=" + kTopic +
                                 "\r\nca_file=" + broker.CaFile().toStdString() + "\r\n");
    Listener listener(broker.Port(), broker.CaFile());
    QProcess program;
    StartStation(folder, program);
    EXPECT_TRUE(listener.Next(std::string(kTopic) + "/state", Any)) << program.readAllStandardError().toStdString();
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(5000));
    // Ended with a signal, it says "offline" itself before it goes.
    EXPECT_TRUE(listener.Next(std::string(kTopic) + "/availability", [](const std::string& p) { return p == "offline"; }));
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
}  // namespace quorvane::e2e
