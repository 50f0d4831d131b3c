#include "feed/FeedSettings.h"

#include <algorithm>
#include <array>

#include "app/NameValueFile.h"
#include "base/Trim.h"

namespace quorvane {
namespace {

constexpr std::array kSampleRates{8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

}  // namespace

std::optional<FeedTarget> ParseFeedUrl(std::string_view url, std::string* error) {
    constexpr std::string_view kScheme = "icecast://";
    FeedTarget target;
    if (url.substr(0, kScheme.size()) != kScheme) {
        Fail(error, "the address does not start with icecast://");
        return std::nullopt;
    }
    url.remove_prefix(kScheme.size());
    const size_t slash = url.find('/');
    if (slash == std::string_view::npos || slash + 1 >= url.size()) {
        Fail(error, "the address names no mount (icecast://source:PASSWORD@HOST:PORT/MOUNT)");
        return std::nullopt;
    }
    target.mount = std::string(url.substr(slash));
    std::string_view authority = url.substr(0, slash);
    const size_t at = authority.rfind('@');
    if (at == std::string_view::npos) {
        Fail(error, "the address names no password (icecast://source:PASSWORD@HOST:PORT/MOUNT)");
        return std::nullopt;
    }
    const std::string_view login = authority.substr(0, at);
    const size_t colon = login.find(':');
    target.user = std::string(colon == std::string_view::npos ? std::string_view("source") : login.substr(0, colon));
    target.password = colon == std::string_view::npos ? std::string(login) : std::string(login.substr(colon + 1));
    if (target.password.empty()) {
        Fail(error, "the address names no password (icecast://source:PASSWORD@HOST:PORT/MOUNT)");
        return std::nullopt;
    }
    authority.remove_prefix(at + 1);
    const size_t portColon = authority.rfind(':');
    std::string_view host = authority;
    if (portColon != std::string_view::npos && authority.find(']', portColon) == std::string_view::npos) {
        host = authority.substr(0, portColon);
        const auto port = WholeNumberIn(authority.substr(portColon + 1), 1, 65535);
        if (!port) {
            Fail(error, "the port " + ShownValue(authority.substr(portColon + 1)) + " is not 1 to 65535");
            return std::nullopt;
        }
        target.port = *port;
    }
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host.empty()) {
        Fail(error, "the address names no host");
        return std::nullopt;
    }
    target.host = std::string(host);
    return target;
}

FeedSettings ReadFeedSettings(std::string_view bytes) {
    FeedSettings settings;
    const NameValueFile file = ReadNameValueFile(bytes, kFeedSettingsFile);
    settings.notices = file.notices;
    for (const NameValue& entry : file.values) {
        const std::string where = NoticeWhere(kFeedSettingsFile, entry.line);
        const std::string& name = entry.name;
        const std::string& value = entry.value;
        const auto flag = [&](bool& field) {
            const auto on = ZeroOrOne(value);
            field = on.value_or(false);
            if (!on) settings.notices.push_back(where + name + " is 0 or 1; 0 is used");
        };
        if (name == "url") {
            std::string why;
            settings.url = value;
            if (!value.empty() && !ParseFeedUrl(value, &why)) settings.notices.push_back(where + "url: " + why);
        } else if (name == "bitrate") {
            const auto rate = WholeNumberIn(value, 8, 320);
            settings.bitrate = rate.value_or(16);
            if (!rate) settings.notices.push_back(where + "bitrate " + ShownValue(value) + " is not 8 to 320; 16 is used");
        } else if (name == "samplerate") {
            const auto rate = WholeNumberIn(value, 8000, 48000);
            const bool known = rate && std::find(kSampleRates.begin(), kSampleRates.end(), *rate) != kSampleRates.end();
            settings.samplerate = known ? *rate : 22050;
            if (!known) {
                settings.notices.push_back(where + "samplerate " + ShownValue(value) +
                                           " is no MP3 sample rate (8000 to 48000); 22050 is used");
            }
        } else if (name == "name") {
            settings.name = value;
        } else if (name == "description") {
            settings.description = value;
        } else if (name == "genre") {
            settings.genre = value;
        } else if (name == "idle_title") {
            settings.idleTitle = value;
        } else if (name == "public") {
            flag(settings.listed);
        } else if (name == "start") {
            flag(settings.start);
        } else {
            settings.notices.push_back(where + "unknown setting " + ShownValue(name) + "; ignored");
        }
    }
    return settings;
}

std::string WriteFeedSettings(const FeedSettings& settings) {
    std::string bytes = "# Quorvane live feed\r\n";
    const auto line = [&bytes](std::string_view name, std::string_view value) {
        bytes.append(name).append("=").append(value).append("\r\n");
    };
    line("url", QuotedWhereNeeded(settings.url));
    line("bitrate", std::to_string(settings.bitrate));
    line("samplerate", std::to_string(settings.samplerate));
    line("name", QuotedWhereNeeded(settings.name));
    line("description", QuotedWhereNeeded(settings.description));
    line("genre", QuotedWhereNeeded(settings.genre));
    line("public", settings.listed ? "1" : "0");
    line("start", settings.start ? "1" : "0");
    line("idle_title", QuotedWhereNeeded(settings.idleTitle));
    return bytes;
}

std::string IdleTitle(const FeedSettings& settings) {
    if (!settings.idleTitle.empty()) return settings.idleTitle;
    return settings.name.empty() ? "Quorvane" : settings.name;
}

std::string HitTitle(std::string_view system, std::string_view group, std::string_view channel,
                     std::string_view displayLine1, std::string_view displayLine2) {
    std::string title;
    const auto add = [&title](std::string_view part) {
        part = Trimmed(part);
        if (part.empty()) return;
        if (!title.empty()) title += " / ";
        title += part;
    };
    for (std::string_view part : {system, group, channel}) add(part);
    if (title.empty()) {
        for (std::string_view part : {displayLine1, displayLine2}) add(part);
    }
    return title;
}

std::string FeedStateText(FeedState state, int waitMs, std::string_view reason) {
    switch (state) {
        case FeedState::Off: return "Feed: off";
        case FeedState::Connecting: return "Feed: connecting";
        case FeedState::OnAir: return "Feed: on air";
        case FeedState::PasswordRefused: return "Feed: server refused the password";
        case FeedState::Waiting: break;
    }
    std::string text = "Feed: reconnecting in " + std::to_string((waitMs + 999) / 1000) + " s";
    if (!reason.empty()) text += " (" + std::string(reason) + ")";
    return text;
}

}  // namespace quorvane
