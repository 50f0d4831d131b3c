#include "mqtt/MqttSettings.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(MqttSettings, BrokerAddressesAndWhyOthersAreRefused) {
    const struct {
        const char* url;
        std::optional<BrokerAddress> broker;
        const char* error;
    } cases[] = {
        {"mqtt://broker.lan", BrokerAddress{false, "", "", "broker.lan", 1883}, ""},
        {"mqtt://ha:s3cret@10.0.0.5:1884", BrokerAddress{false, "ha", "s3cret", "10.0.0.5", 1884}, ""},
        {"mqtts://ha:p%40ss%3Aw@broker.lan/", BrokerAddress{true, "ha", "p@ss:w", "broker.lan", 8883}, ""},
        {"mqtt://user@[::1]:1883", BrokerAddress{false, "user", "", "::1", 1883}, ""},
        {"mqtt://a:b@c@host", BrokerAddress{false, "a", "b@c", "host", 1883}, ""},  // the last "@" ends the password
        {"http://broker.lan", std::nullopt, "the address starts with mqtt:// or mqtts://"},
        {"mqtt://", std::nullopt, "the address names no host"},
        {"mqtt://host:0", std::nullopt, "port \"0\" is not 1 to 65535"},
        {"mqtt://host:", std::nullopt, "port \"\" is not 1 to 65535"},
        {"mqtt://host/quorvane", std::nullopt, "the address names no path: the topic goes in topic="},
        {"mqtt://[::1", std::nullopt, "an IPv6 address is written [ADDRESS]:PORT"},
    };
    for (const auto& c : cases) {
        const BrokerUrl url = ParseBrokerUrl(c.url);
        EXPECT_EQ(url.broker, c.broker) << c.url;
        EXPECT_EQ(url.error, c.error) << c.url;
    }
    EXPECT_EQ(ShownBroker(*ParseBrokerUrl("mqtts://u:secret@[::1]").broker), "mqtts://[::1]:8883");
}

TEST(MqttSettings, TheFileKeepsSafeDefaultsForWhatItCannotUse) {
    const MqttSettings good = ReadMqttSettings(
        "# home\r\nstart=1\r\nurl=mqtt://ha:pw@broker.lan\r\ntopic=radio/attic/\r\ndiscovery=0\r\ncommands=1\r\n");
    EXPECT_TRUE(good.start);
    ASSERT_TRUE(good.broker);
    EXPECT_EQ(good.broker->password, "pw");
    EXPECT_EQ(good.topic, "radio/attic");
    EXPECT_FALSE(good.discovery);
    EXPECT_TRUE(good.commands);
    EXPECT_TRUE(good.notices.empty());

    const MqttSettings odd =
        ReadMqttSettings("start=yes\nurl=tcp://x\ntopic=radio/#\ncommands=2\ncolour=red\njust words\n");
    EXPECT_FALSE(odd.start);
    EXPECT_FALSE(odd.broker);
    EXPECT_EQ(odd.topic, "");
    EXPECT_TRUE(odd.discovery);
    EXPECT_FALSE(odd.commands);
    EXPECT_EQ(odd.notices, (std::vector<std::string>{
                               "mqtt.txt line 6: no \"=\" in \"just words\"; ignored",
                               "mqtt.txt line 1: start is 0 or 1; 0 is used",
                               "mqtt.txt line 2: url: the address starts with mqtt:// or mqtts://; nothing is published",
                               "mqtt.txt line 3: topic \"radio/#\" cannot be published to (no \"+\" or \"#\", not "
                               "starting with \"/\"); the default is used",
                               "mqtt.txt line 4: commands is 0 or 1; 0 is used",
                               "mqtt.txt line 5: unknown setting \"colour\"; ignored"}));
}

TEST(MqttSettings, TheDefaultTopicIsTheComputersNameMadeSafe) {
    EXPECT_EQ(DefaultMqttTopic("Attic-PC"), "quorvane/attic-pc");
    EXPECT_EQ(DefaultMqttTopic("a+b#c/d e"), "quorvane/a_b_c_d_e");
    EXPECT_EQ(DefaultMqttTopic(""), "quorvane/station");
    EXPECT_TRUE(IsPublishTopic(DefaultMqttTopic("x")));
    for (const std::string& bad : {std::string(), std::string("/a"), std::string("a/"), std::string("a/+/b"),
                                   std::string(201, 'a')}) {
        EXPECT_FALSE(IsPublishTopic(bad)) << bad;
    }
}

}  // namespace
}  // namespace quorvane
