#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

inline constexpr const char* kMqttSettingsFile = "mqtt.txt";

// Where the broker is: mqtt://USER:PASSWORD@HOST:PORT (mqtts:// for TLS).
// User and password may be left out; "%40" and the like stand for bytes the
// address cannot hold as they are (an "@" or ":" in a password).
struct BrokerAddress {
    bool tls = false;
    std::string user;
    std::string password;
    std::string host;  // a name or an address (IPv6 without its brackets)
    int port = 1883;

    bool operator==(const BrokerAddress&) const = default;
};

// The address read, or why it cannot be used.
struct BrokerUrl {
    std::optional<BrokerAddress> broker;
    std::string error;
};
BrokerUrl ParseBrokerUrl(std::string_view url);
// The address for messages: scheme, host and port, never the password.
std::string ShownBroker(const BrokerAddress& broker);

// mqtt.txt in the app folder: "name=value" lines and "#" comments, like
// web_remote.txt:
//
//   start=1                      publish on every run (0: only with --mqtt)
//   url=mqtt://USER:PASSWORD@HOST:1883
//   topic=quorvane/STATION       where the station's messages go (default
//                                "quorvane/" and the computer's name)
//   discovery=1                  Home Assistant finds the scanner by itself
//   commands=0                   1: TOPIC/key presses the scanner's keys
//   ca_file=/path/ca.pem         mqtts: trust this authority, not only the system's
//
// A value that cannot be used keeps its safe default (not started, no
// broker, the default topic, discovery on, commands off) and adds a notice.
struct MqttSettings {
    bool start = false;
    std::optional<BrokerAddress> broker;
    std::string topic;  // empty: the default, made from the computer's name
    bool discovery = true;
    bool commands = false;
    std::string caFile;
    std::vector<std::string> notices;
};
MqttSettings ReadMqttSettings(std::string_view bytes);

// "quorvane/" and the computer's name in lower case, its letters, digits,
// "-" and "_" kept and anything else made "_" (a topic holds no "+" or "#").
std::string DefaultMqttTopic(std::string_view hostName);
// A topic a station may publish under: not empty, no wildcards, no NUL,
// not starting or ending with "/", at most 200 bytes.
bool IsPublishTopic(std::string_view topic);

}  // namespace quorvane
