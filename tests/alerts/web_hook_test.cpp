#include "alerts/WebHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

AlertFacts Facts() {
    AlertFacts facts;
    facts.Title = "Dispatch \xC3\xA9";
    facts.Message = "County / Fire\nDispatch \xC3\xA9\n154.4300 MHz";
    facts.Reason = "watched channel";
    facts.System = "County";
    facts.Group = "Fire";
    facts.Channel = "Dispatch \xC3\xA9";
    facts.Frequency = "154.4300";
    facts.Time = "2026-12-06T14:03:11+01:00";
    return facts;
}

TEST(WebHook, TheAddressOrItsPrefixChoosesTheService) {
    const struct {
        const char* url;
        HookKind kind;
    } cases[] = {
        {"https://ntfy.sh/scanner-alerts", HookKind::Ntfy},
        {"https://NTFY.SH:443/scanner-alerts", HookKind::Ntfy},
        {"ntfy:https://push.example.org/scanner", HookKind::Ntfy},
        {"https://discord.com/api/webhooks/123/abc", HookKind::Discord},
        {"https://ptb.discordapp.com/api/webhooks/123/abc", HookKind::Discord},
        {"https://discord.com/channels/1/2", HookKind::Json},  // not a web hook address
        {"https://api.pushover.net/1/messages.json?token=a&user=b", HookKind::Pushover},
        {"https://example.org/hooks/scanner", HookKind::Json},
        {"https://notntfy.sh/x", HookKind::Json},
        {"json:https://ntfy.sh/raw", HookKind::Json},
    };
    for (const auto& c : cases) EXPECT_EQ(KindOfHook(c.url), c.kind) << c.url;
}

TEST(WebHook, EachServiceGetsItsOwnShape) {
    const AlertFacts facts = Facts();

    const HookRequest ntfy = MakeHookRequest("ntfy:http://127.0.0.1:8080/topic", facts);
    EXPECT_EQ(ntfy.url, "http://127.0.0.1:8080/topic");
    EXPECT_EQ(ntfy.body, facts.Message);
    EXPECT_EQ(ntfy.contentType, "text/plain; charset=utf-8");
    EXPECT_EQ(ntfy.headers.front(), (std::pair<std::string, std::string>{"Title", facts.Title}));

    AlertFacts lengthy = facts;
    lengthy.Message = std::string(3000, 'x');
    const auto discord = nlohmann::json::parse(MakeHookRequest("https://discord.com/api/webhooks/1/t", lengthy).body);
    EXPECT_EQ(discord["username"], "Quorvane");
    const std::string content = discord["content"];
    // Discord counts characters, not bytes: the title's "\xC3\xA9" is one.
    EXPECT_EQ(std::count_if(content.begin(), content.end(), [](char c) { return (c & 0xC0) != 0x80; }), 2000);
    EXPECT_EQ(discord["content"].get<std::string>().substr(0, 15), "**Dispatch \xC3\xA9**");

    const HookRequest pushover =
        MakeHookRequest("https://api.pushover.net/1/messages.json?token=APP1&user=USER2&title=no", facts);
    EXPECT_EQ(pushover.url, "https://api.pushover.net/1/messages.json");  // the keys never in the address
    EXPECT_EQ(pushover.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(pushover.body,
              "token=APP1&user=USER2&title=Dispatch+%C3%A9&message=County+%2F+Fire%0ADispatch+%C3%A9%0A154.4300+MHz");

    const auto generic = nlohmann::json::parse(MakeHookRequest("https://example.org/hook", facts).body);
    EXPECT_EQ(generic["title"], facts.Title);
    EXPECT_EQ(generic["frequency"], "154.4300");
    EXPECT_EQ(generic["talkgroup"], "");
    EXPECT_EQ(generic["channel"], facts.Channel);
    EXPECT_EQ(generic["reason"], "watched channel");
    EXPECT_EQ(generic["time"], facts.Time);
}

TEST(WebHook, ShownNamesKeepSecretsOut) {
    EXPECT_EQ(HookShownName("https://discord.com/api/webhooks/123/SECRET"), "https://discord.com/api/...");
    EXPECT_EQ(HookShownName("https://api.pushover.net/1/messages.json?token=SECRET"), "https://api.pushover.net/1/...");
    EXPECT_EQ(HookShownName("https://user:SECRET@ntfy.sh/topic"), "https://ntfy.sh/topic");
    EXPECT_EQ(HookShownName("ntfy:http://127.0.0.1:8080/topic"), "http://127.0.0.1/topic");
    // No scheme at all: still no query shown.
    EXPECT_EQ(HookShownName("httoken=ntfy.sh/scanner?key=SECRET"), "httoken=ntfy.sh/scanner/...");
    EXPECT_EQ(HookShownName("h?ttps://api.pushover.net/1/messages.json?token=SECRET"), "h/...");
}

}  // namespace
}  // namespace quorvane
