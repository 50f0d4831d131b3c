#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane {

// history_server.txt in the app folder: line 1 the PostgreSQL server's
// address, postgresql://USER:PASSWORD@HOST:PORT/DBNAME?PARAMETERS; line 2 the
// station's name, the computer's host name when empty or missing. Without
// the file the history stays local.
inline constexpr const char* kHistoryServerFile = "history_server.txt";

struct HistoryServerSettings {
    std::string Url;
    std::string Station;

    bool operator==(const HistoryServerSettings&) const = default;
};

// Reads the file (CR LF or LF, blanks around the texts ignored); hostName
// stands in for a missing station name. Nothing, and *error says why, when
// the first line is not a server address.
std::optional<HistoryServerSettings> ReadHistoryServerFile(std::string_view bytes, std::string_view hostName,
                                                           std::string* error);
std::string WriteHistoryServerFile(const HistoryServerSettings& settings);

// A postgresql:// (or postgres://) address taken apart, each part
// percent-decoded, as libpq reads it.
struct ServerAddress {
    std::string User;
    std::string Password;
    std::string Host;  // a name, an address (IPv6 without its brackets), or a socket folder
    int Port = 0;      // 0: the default, 5432
    std::string Database;
    // The other libpq parameters of the query part (sslmode=require, ...), in order.
    std::vector<std::pair<std::string, std::string>> Parameters;

    bool operator==(const ServerAddress&) const = default;
};
std::optional<ServerAddress> ParseServerUrl(std::string_view url, std::string* error);

// The parameters as a connect-options text for Qt's PostgreSQL driver
// ("key=value;key='quoted value'"), with the waits that keep a server that
// does not answer from holding the history up for long: connect_timeout,
// tcp_user_timeout and TCP keepalives, unless the address sets them.
std::string ConnectOptions(const ServerAddress& address);

// The password of an address apart from the rest, for a dialog that never
// shows it: the address without it (its other parts as written) and the
// password percent-decoded; nothing when the address holds none (or a bad
// %-escape in it).
struct SplitPassword {
    std::string Url;
    std::string Password;
};
std::optional<SplitPassword> SplitServerPassword(std::string_view url);
// The address with password put in (percent-escaped), in place of any it
// held; an address with no "scheme://" is returned as it is.
std::string WithServerPassword(std::string_view url, std::string_view password);

// "quorvane@shack:5432/history", for messages: never the password.
std::string ServerName(const ServerAddress& address);

}  // namespace quorvane
