#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

inline constexpr const char* kFeedSettingsFile = "feed.txt";

// Where the feed goes: icecast://USER:PASSWORD@HOST:PORT/MOUNT.
struct FeedTarget {
    std::string user;
    std::string password;
    std::string host;
    int port = 8000;
    std::string mount;  // with its leading "/"

    friend bool operator==(const FeedTarget&, const FeedTarget&) = default;
};

// The server of an icecast:// address; nothing, and why in *error, when it is
// not one (no host, no password, no mount, a bad port).
std::optional<FeedTarget> ParseFeedUrl(std::string_view url, std::string* error = nullptr);

// feed.txt in the app folder: "name=value" lines, "#" comments, as
// web_remote.txt. The Settings tab writes url and start; the rest by hand:
//
//   url=icecast://source:PASSWORD@HOST:PORT/MOUNT
//   bitrate=16          kbit/s of the MP3 stream (8 to 320)
//   samplerate=22050    Hz of the MP3 stream (8000 to 48000, an MP3 rate)
//   name= description= genre=   what the server lists about the stream
//   public=0            1: the server may list it in public directories
//   start=1             start on every run (0: only with --feed)
//   idle_title=         the title between hits (default: the name)
//
// A value that cannot be used keeps its default and gives a notice; the rest
// of the file still counts.
struct FeedSettings {
    std::string url;
    int bitrate = 16;
    int samplerate = 22050;
    std::string name;
    std::string description;
    std::string genre;
    bool listed = false;  // public=1
    bool start = false;
    std::string idleTitle;
    std::vector<std::string> notices;
};

FeedSettings ReadFeedSettings(std::string_view bytes);
// The whole file (CR LF), every setting written; notices are not.
std::string WriteFeedSettings(const FeedSettings& settings);

// The stream title between hits: idle_title, else the station's name, else
// "Quorvane".
std::string IdleTitle(const FeedSettings& settings);

// A hit's title from its names: the non-empty ones joined by " / ", or the
// display lines when the scanner named nothing. Scanner bytes in, scanner
// bytes out; the caller maps them to screen text.
std::string HitTitle(std::string_view system, std::string_view group, std::string_view channel,
                     std::string_view displayLine1 = {}, std::string_view displayLine2 = {});

// The feed's state as the window and standard error show it.
enum class FeedState { Off, Connecting, OnAir, PasswordRefused, Waiting };
std::string FeedStateText(FeedState state, int waitMs = 0, std::string_view reason = {});

}  // namespace quorvane
