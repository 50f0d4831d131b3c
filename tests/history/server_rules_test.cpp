// The shared history's rules: history_server.txt, the server's address,
// what the user is told, and which hits wait for the server.
#include <gtest/gtest.h>

#include "history/HistoryServer.h"
#include "history/ServerRules.h"

namespace quorvane {
namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

TEST(HistoryServerRules, AddressesAreTakenApartAsLibpqReadsThem) {
    struct Case { const char* url; ServerAddress expected; };
    const Case cases[] = {
        {"postgresql://quorvane:secret@shack:5433/history", {"quorvane", "secret", "shack", 5433, "history", {}}},
        {"postgresql://quorvane:secret@shack/history", {"quorvane", "secret", "shack", 0, "history", {}}},
        {"postgres://u@10.0.0.7/h", {"u", "", "10.0.0.7", 0, "h", {}}},
        {"postgresql://u:p%40ss%3Aw%2Frd%25%20x%3B@[fd00::1]:6000/club%20log",
         {"u", "p@ss:w/rd% x;", "fd00::1", 6000, "club log", {}}},
        {"postgresql://u:p@host/db?sslmode=require&sslrootcert=%2Fetc%2Fca.pem&application_name=hill%20top",
         {"u", "p", "host", 0, "db", Parameters{{"sslmode", "require"}, {"sslrootcert", "/etc/ca.pem"},
                                               {"application_name", "hill top"}}}},
        {"postgresql:///history?host=%2Fvar%2Frun%2Fpostgresql&user=me&port=5434&ssl=true",
         {"me", "", "/var/run/postgresql", 5434, "history", Parameters{{"sslmode", "require"}}}},
        {"postgresql://u:colon:in:password@h/db", {"u", "colon:in:password", "h", 0, "db", {}}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto address = ParseServerUrl(c.url, &error);
        ASSERT_TRUE(address) << c.url << ": " << error;
        EXPECT_EQ(*address, c.expected) << c.url;
    }
    const std::pair<const char*, const char*> refused[] = {
        {"mysql://u:p@h/db", "the address does not begin with postgresql://"},
        {"shack:5432/history", "the address does not begin with postgresql://"},
        {"postgresql://u:p@h:99999/db", "the port 99999 is not a number from 1 to 65535"},
        {"postgresql://u:p@h:/db", "the port is missing after the colon"},
        {"postgresql://u:p%4@h/db", "the user name or password holds a bad %-escape"},
        {"postgresql://u:p@h1,h2/db", "give one server, not a list"},
        {"postgresql://u:p@[::1/db", "an IPv6 address lacks its closing ]"},
        {"postgresql://u:p@h/db?sslmode", "the parameter sslmode is not key=value"},
        {"postgresql://u:p@h/db?options=-c%20a%3Db%3Bc", "the value of options cannot hold a ;"},
        {"postgresql://u:p@h/db?Bad-Key=1", "the parameter name Bad-Key is not a libpq parameter name"},
    };
    for (const auto& [url, message] : refused) {
        std::string error;
        EXPECT_FALSE(ParseServerUrl(url, &error)) << url;
        EXPECT_EQ(error, message) << url;
    }
}

TEST(HistoryServerRules, ConnectOptionsQuoteValuesAndBoundTheWaits) {
    ServerAddress address;
    address.Parameters = {{"sslmode", "verify-full"}, {"connect_timeout", "2"}, {"options", "-c search_path='a b'\\x"}};
    EXPECT_EQ(ConnectOptions(address),
              "sslmode=verify-full;connect_timeout=2;options='-c search_path=\\'a b\\'\\\\x';tcp_user_timeout=10000;"
              "keepalives_idle=10;keepalives_interval=5;keepalives_count=3;application_name=Quorvane");
    EXPECT_EQ(ServerName(*ParseServerUrl("postgresql://club:pw@[::1]:5433/history", nullptr)), "club@[::1]:5433/history");
}

TEST(ServerRules, ThePasswordComesOutOfTheAddressAndGoesBackEscaped) {
    const auto split = SplitServerPassword("postgresql://club:s3cr%3Bt@[::1]:5433/history?sslmode=require");
    ASSERT_TRUE(split);
    EXPECT_EQ(split->Url, "postgresql://club@[::1]:5433/history?sslmode=require");
    EXPECT_EQ(split->Password, "s3cr;t");
    EXPECT_EQ(WithServerPassword(split->Url, split->Password), "postgresql://club:s3cr%3Bt@[::1]:5433/history?sslmode=require");
    for (const char* none : {"postgresql://club@shack/history", "postgresql://shack/x?user=a:b@c", "postgresql://a:%zz@b/c"})
        EXPECT_FALSE(SplitServerPassword(none)) << none;
    // A new password replaces the old; an address with no user part gets one.
    EXPECT_EQ(WithServerPassword("postgres://club:old@shack/h", "p w/\xc3\xa9"), "postgres://club:p%20w%2F%C3%A9@shack/h");
    EXPECT_EQ(WithServerPassword("postgresql://shack/h", "pw"), "postgresql://:pw@shack/h");
    EXPECT_EQ(WithServerPassword("shack:5432", "pw"), "shack:5432");
    EXPECT_EQ(ServerName(*ParseServerUrl("postgresql:///history", nullptr)), "localhost/history");
}

TEST(HistoryServerRules, TheServerFileNamesTheServerAndTheStation) {
    struct Case { const char* bytes; std::optional<HistoryServerSettings> expected; const char* error; };
    const Case cases[] = {
        {"postgresql://u:p@h/db\r\nHill top\r\n", HistoryServerSettings{"postgresql://u:p@h/db", "Hill top"}, ""},
        {"  postgresql://u:p@h/db  \n\tHome \n", HistoryServerSettings{"postgresql://u:p@h/db", "Home"}, ""},
        {"postgresql://u:p@h/db", HistoryServerSettings{"postgresql://u:p@h/db", "shackpc"}, ""},
        {"postgresql://u:p@h/db\r\n   \r\n", HistoryServerSettings{"postgresql://u:p@h/db", "shackpc"}, ""},
        {"", std::nullopt, "its first line holds no server address"},
        {"\r\nHome\r\n", std::nullopt, "its first line holds no server address"},
        {"http://h/db\r\n", std::nullopt, "the address does not begin with postgresql://"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ReadHistoryServerFile(c.bytes, "shackpc", &error), c.expected) << c.bytes;
        EXPECT_EQ(error, c.error) << c.bytes;
    }
    const HistoryServerSettings settings{"postgresql://u:p@h/db", "Hill top"};
    EXPECT_EQ(WriteHistoryServerFile(settings), "postgresql://u:p@h/db\r\nHill top\r\n");
    EXPECT_EQ(ReadHistoryServerFile(WriteHistoryServerFile(settings), "x", nullptr), settings);
}

TEST(HistoryServerRules, ProblemsAreToldFromTheServersWords) {
    struct Case { const char* state; const char* message; ServerProblem problem; };
    const Case cases[] = {
        {"", "connection to server at \"127.0.0.1\", port 5432 failed: Connection refused", ServerProblem::Away},
        {"", "connection to server at \"h\", port 5432 failed: timeout expired", ServerProblem::Away},
        {"", "server closed the connection unexpectedly", ServerProblem::Away},
        {"", "could not translate host name \"shack\" to address: Name or service not known", ServerProblem::UnknownHost},
        {"", "FATAL:  password authentication failed for user \"quorvane\"", ServerProblem::WrongPassword},
        {"", "fe_sendauth: no password supplied", ServerProblem::WrongPassword},
        {"", "FATAL:  database \"history\" does not exist", ServerProblem::NoDatabase},
        {"", "FATAL:  role \"hill\" does not exist", ServerProblem::Denied},
        {"", "FATAL:  no pg_hba.conf entry for host \"10.0.0.9\", user \"u\", database \"h\"", ServerProblem::Denied},
        {"57P01", "terminating connection due to administrator command", ServerProblem::Away},
        {"08006", "", ServerProblem::Away},
        {"53300", "sorry, too many clients already", ServerProblem::Away},
        {"40P01", "deadlock detected", ServerProblem::Away},
        {"42501", "permission denied for table hits", ServerProblem::Denied},
        {"22021", "invalid byte sequence for encoding \"UTF8\"", ServerProblem::HitRefused},
        {"23502", "null value in column", ServerProblem::HitRefused},
        {"42P01", "relation \"hits\" does not exist", ServerProblem::Other},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifyServerError(c.state, c.message), c.problem) << c.message;
}

TEST(HistoryServerRules, AProblemIsToldOnceTextThreeOnEveryTry) {
    ServerTelling telling;
    struct Step { ServerProblem problem; const char* note; bool message; int retryMs; };
    const Step steps[] = {
        {ServerProblem::Away, "History server away", false, kServerRetryMs},
        {ServerProblem::Away, "History server away", false, kServerRetryMs},
        {ServerProblem::WrongPassword, "History login failed", true, kServerLoginRetryMs},
        {ServerProblem::WrongPassword, "History login failed", false, kServerLoginRetryMs},
        {ServerProblem::NoDatabase, "No history database", true, kServerLoginRetryMs},
        {ServerProblem::HitRefused, "", true, 0},
        {ServerProblem::HitRefused, "", false, 0},
        {ServerProblem::UnknownHost, "History server away", true, kServerRetryMs},
    };
    for (const Step& step : steps) {
        const ServerReport report = telling.Failed(step.problem, "u@h/db", "why");
        EXPECT_EQ(report.Note, step.note);
        EXPECT_EQ(!report.Message.empty(), step.message) << report.Message;
        EXPECT_EQ(report.RetryMs, step.retryMs);
    }
    EXPECT_TRUE(telling.Worked());
    EXPECT_FALSE(telling.Worked());
    // Told again after the server had worked.
    const ServerReport again = telling.Failed(ServerProblem::WrongPassword, "u@h/db", "password authentication failed");
    EXPECT_EQ(again.Message, "The history server u@h/db refused the password (password authentication failed). Hits "
                             "are kept in the local history; correct the password in history_server.txt.");
}

TEST(HistoryServerRules, HitsWaitForTheServerOnlyWhenOneIsSet) {
    EXPECT_EQ(MarkOfNewHit(false), SentMark::LocalOnly);
    EXPECT_EQ(MarkOfNewHit(true), SentMark::NotYetSent);
    struct Case { bool serverSet; std::optional<SentMark> present; SentMark expected; };
    const Case cases[] = {
        {false, std::nullopt, SentMark::LocalOnly},
        {true, std::nullopt, SentMark::NotYetSent},
        {true, SentMark::LocalOnly, SentMark::NotYetSent},  // importing puts the old local hits on the server
        {false, SentMark::LocalOnly, SentMark::LocalOnly},
        {true, SentMark::Sent, SentMark::Sent},              // never twice
        {true, SentMark::Refused, SentMark::Refused},
        {false, SentMark::NotYetSent, SentMark::NotYetSent},
    };
    for (const Case& c : cases) EXPECT_EQ(MarkOfImportedHit(c.serverSet, c.present), c.expected);
}

TEST(HistoryServerRules, ARefusedHitIsPickedOutAndTheOthersGoOn) {
    using Step = SendQueue::Step;
    SendQueue queue;
    EXPECT_EQ(queue.BatchSize(), SendQueue::kBatch);
    EXPECT_EQ(queue.Sent(500), Step::SendNext);
    // The server goes away: the marks stay, the batch is tried again whole.
    EXPECT_EQ(queue.Failed(ServerProblem::Away, 500), Step::WaitAndRetry);
    EXPECT_EQ(queue.BatchSize(), SendQueue::kBatch);
    // One bad hit in a batch of 3: sent singly; the bad one is marked refused.
    EXPECT_EQ(queue.Failed(ServerProblem::HitRefused, 3), Step::ResendSingly);
    EXPECT_EQ(queue.BatchSize(), 1);
    EXPECT_EQ(queue.Sent(1), Step::SendNext);
    EXPECT_EQ(queue.Failed(ServerProblem::HitRefused, 1), Step::MarkRefused);
    EXPECT_EQ(queue.BatchSize(), 1);
    EXPECT_EQ(queue.Sent(1), Step::SendNext);
    EXPECT_EQ(queue.BatchSize(), SendQueue::kBatch);
    // Lost while sending singly: back to whole batches.
    queue.Failed(ServerProblem::HitRefused, 2);
    EXPECT_EQ(queue.Failed(ServerProblem::Away, 1), Step::WaitAndRetry);
    EXPECT_EQ(queue.BatchSize(), SendQueue::kBatch);
}

}  // namespace
}  // namespace quorvane
