#include "web/AccessRules.h"

#include <gtest/gtest.h>

#include <numeric>

namespace quorvane {
namespace {

const AccessTokens kTokens{"0123456789abcdef0123456789abcdef", "fedcba9876543210fedcba9876543210"};
const HostNames kOwnHosts{"pi", "[::1]", "127.0.0.1", "scanner.lan"};

TEST(AccessRules, TokensOriginsAndRoles) {
    using K = RequestKind;
    const std::optional<std::string_view> none;
    struct Case {
        K kind;
        const char* query;
        const char* authorization;
        std::optional<std::string_view> origin;
        const char* host;
        bool tls;
        AccessDecision expected;
    } cases[] = {
        {K::Page, "token=0123456789abcdef0123456789abcdef", "", none, "pi:8731", false,
         AccessDecision::Allow(RemoteRole::Control)},
        {K::Page, "x=1&token=fedcba9876543210fedcba9876543210&token=0", "", none, "pi", false,
         AccessDecision::Allow(RemoteRole::View)},
        // The page alone holds nothing secret and comes without a token.
        {K::Page, "", "", none, "pi", false, AccessDecision::Allow(RemoteRole::View)},
        {K::Socket, "token=", "", none, "pi", false, AccessDecision::Deny(401, "Token missing")},
        {K::Page, "token=0123456789ABCDEF0123456789ABCDEF", "", none, "pi", false,
         AccessDecision::Deny(401, "Token refused")},
        {K::Page, "token=0123456789abcdef0123456789abcde", "", none, "pi", false,
         AccessDecision::Deny(401, "Token refused")},
        {K::Page, "token=%30123456789abcdef0123456789abcdef", "", none, "pi", false,
         AccessDecision::Allow(RemoteRole::Control)},
        // The header counts over the query.
        {K::Key, "token=0123456789abcdef0123456789abcdef", "bearer  fedcba9876543210fedcba9876543210 ", none, "pi",
         false, AccessDecision::Deny(403, "View only")},
        {K::Key, "", "Bearer 0123456789abcdef0123456789abcdef", none, "pi", false,
         AccessDecision::Allow(RemoteRole::Control)},
        {K::Key, "", "Basic 0123456789abcdef0123456789abcdef", none, "pi", false,
         AccessDecision::Deny(401, "Token missing")},
        // The Origin rule: same scheme, host and port as Host; default ports.
        {K::Socket, "token=fedcba9876543210fedcba9876543210", "", "http://PI:8731", "pi:8731", false,
         AccessDecision::Allow(RemoteRole::View)},
        {K::Socket, "token=0123456789abcdef0123456789abcdef", "", "http://pi:80", "pi", false,
         AccessDecision::Allow(RemoteRole::Control)},
        {K::Socket, "token=0123456789abcdef0123456789abcdef", "", "https://[::1]", "[::1]:443", true,
         AccessDecision::Allow(RemoteRole::Control)},
        {K::Socket, "token=0123456789abcdef0123456789abcdef", "", "http://evil.example", "pi:8731", false,
         AccessDecision::Deny(403, "Other site")},
        {K::Socket, "token=0123456789abcdef0123456789abcdef", "", "http://pi:8732", "pi:8731", false,
         AccessDecision::Deny(403, "Other site")},
        {K::Socket, "token=0123456789abcdef0123456789abcdef", "", "https://pi:8731", "pi:8731", false,
         AccessDecision::Deny(403, "Other site")},
        {K::Key, "token=0123456789abcdef0123456789abcdef", "", "null", "pi:8731", false,
         AccessDecision::Deny(403, "Other site")},
        {K::Key, "token=0123456789abcdef0123456789abcdef", "", "http://pi:8731", "", false,
         AccessDecision::Deny(403, "Other site")},
        {K::Key, "token=0123456789abcdef0123456789abcdef", "", "http://pi:8731@evil:8731", "pi:8731", false,
         AccessDecision::Deny(403, "Other site")},
        {K::Key, "token=0123456789abcdef0123456789abcdef", "", "http://pi:99999", "pi:99999", false,
         AccessDecision::Deny(403, "Unknown host name")},
        // Another site learns nothing about a token: no 401 for a wrong one.
        {K::Socket, "token=bad", "", "http://evil.example", "pi:8731", false,
         AccessDecision::Deny(403, "Other site")},
        // DNS rebinding: another site's name pointed at this computer passes
        // the Origin rule, and the Host rule stops it, token or not.
        {K::Socket, "token=0123456789abcdef0123456789abcdef", "", "http://evil.example:8731", "evil.example:8731",
         false, AccessDecision::Deny(403, "Unknown host name")},
        {K::Page, "token=0123456789abcdef0123456789abcdef", "", none, "evil.example:8731", false,
         AccessDecision::Deny(403, "Unknown host name")},
        {K::Key, "token=bad", "", none, "pi.evil.example", false, AccessDecision::Deny(403, "Unknown host name")},
        {K::Page, "token=0123456789abcdef0123456789abcdef", "", none, "127.0.0.1.", false,
         AccessDecision::Allow(RemoteRole::Control)},
        {K::Socket, "token=0123456789abcdef0123456789abcdef", "", "http://SCANNER.lan:8731", "Scanner.LAN.:8731",
         false, AccessDecision::Deny(403, "Other site")},
        {K::Socket, "token=0123456789abcdef0123456789abcdef", "", "http://scanner.lan:8731", "Scanner.LAN:8731",
         false, AccessDecision::Allow(RemoteRole::Control)},
        {K::Page, "token=0123456789abcdef0123456789abcdef", "", none, "[::2]:8731", false,
         AccessDecision::Deny(403, "Unknown host name")},
        {K::Page, "token=0123456789abcdef0123456789abcdef", "", none, "pi:8731/x", false,
         AccessDecision::Deny(403, "Unknown host name")},
        // The page is a navigation: no Origin rule.
        {K::Page, "token=0123456789abcdef0123456789abcdef", "", "http://evil.example", "pi:8731", false,
         AccessDecision::Allow(RemoteRole::Control)},
    };
    for (const Case& c : cases) {
        const RequestFacts request{c.kind, c.query, c.authorization, c.origin, c.host, c.tls};
        EXPECT_EQ(Decide(request, kTokens, kOwnHosts), c.expected)
            << c.query << " | " << c.authorization << " | " << c.origin.value_or("-") << " | " << c.host;
    }
}

TEST(AccessRules, TokensAre32LowerHexAndFixedOnesWin) {
    std::array<std::uint8_t, 32> random;
    std::iota(random.begin(), random.end(), std::uint8_t{0xF0});  // wraps past 0xFF
    const AccessTokens tokens = ChooseTokens(std::nullopt, std::nullopt, random);
    EXPECT_EQ(tokens.control, "f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");
    EXPECT_EQ(tokens.view, "000102030405060708090a0b0c0d0e0f");
    EXPECT_TRUE(IsTokenText(tokens.control));
    EXPECT_FALSE(IsTokenText("F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF"));

    const AccessTokens fixed = ChooseTokens(kTokens.control, kTokens.control, random);
    EXPECT_EQ(fixed.control, kTokens.control);
    EXPECT_EQ(fixed.view, "000102030405060708090a0b0c0d0e0f");  // never the same as control
    const std::array<std::uint8_t, 32> zeros{};
    const AccessTokens clash = ChooseTokens(std::string(32, '0'), std::nullopt, zeros);
    EXPECT_NE(clash.view, clash.control);
}

TEST(AccessRules, SameTokenNeedsEveryCharacter) {
    EXPECT_TRUE(SameToken(kTokens.control, kTokens.control));
    EXPECT_FALSE(SameToken(kTokens.control.substr(0, 31) + "0", kTokens.control));
    EXPECT_FALSE(SameToken(kTokens.control + "0", kTokens.control));
    EXPECT_FALSE(SameToken("", ""));
}

}  // namespace
}  // namespace quorvane
