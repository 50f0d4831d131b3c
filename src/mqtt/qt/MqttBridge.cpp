#include "mqtt/qt/MqttBridge.h"

#include <QDateTime>
#include <QSysInfo>

#include "app/qt/AppFiles.h"
#include "app/qt/LocalTime.h"

namespace quorvane {
namespace {

constexpr size_t kMostWaiting = 500;

}  // namespace

MqttBridge::MqttBridge(QString appDirectory, QString version, QObject* parent)
    : QObject(parent), appDirectory_(std::move(appDirectory)), version_(std::move(version)) {
    clock_.start();
    stateTimer_.setSingleShot(true);
    connect(&stateTimer_, &QTimer::timeout, this, [this] {
        if (auto due = throttle_.TakeDue(clock_.elapsed())) SendState(*due);
    });
    connect(&link_, &MqttLink::StateChanged, this, &MqttBridge::SetState);
    connect(&link_, &MqttLink::SessionStarted, this, &MqttBridge::OnConnected);
    connect(&link_, &MqttLink::Received, this, &MqttBridge::OnReceived);
}

bool MqttBridge::StartForRun(bool asked) {
    Stop();
    problem_.clear();
    settings_ = ReadMqttSettings(ReadFileBytes(JoinPath(appDirectory_, kMqttSettingsFile)).value_or(""));
    if (!asked && !settings_.start) return false;
    if (!settings_.broker) {
        problem_ = QString("MQTT is not started: %1 in %2 names no broker (url=mqtt://USER:PASSWORD@HOST:1883)")
                       .arg(kMqttSettingsFile, appDirectory_);
        SetState("MQTT: no broker in mqtt.txt");
        return false;
    }
    topic_ = settings_.topic.empty() ? DefaultMqttTopic(QSysInfo::machineHostName().toStdString()) : settings_.topic;
    MqttLink::Setup setup;
    setup.broker = *settings_.broker;
    setup.caFile = settings_.caFile;
    setup.clientId = "quorvane-" + topic_.substr(topic_.rfind('/') + 1) + "-" +
                     std::to_string(QDateTime::currentMSecsSinceEpoch() % 100000);
    setup.willTopic = topic_ + std::string(kAvailabilityTopic);
    if (settings_.commands) setup.subscribeTo = topic_ + std::string(kKeyTopic);
    running_ = true;
    SetState("MQTT: connecting to " + QString::fromStdString(ShownBroker(setup.broker)));
    link_.Start(setup);
    return true;
}

void MqttBridge::Stop() {
    if (!running_) return;
    running_ = false;
    stateTimer_.stop();
    link_.Publish(topic_ + std::string(kAvailabilityTopic), std::string(kOffline), true);
    link_.Stop();
    SetState("MQTT: off");
}

void MqttBridge::SetState(const QString& text) {
    if (text == state_) return;
    state_ = text;
    emit StateChanged(text);
}

void MqttBridge::Follow(const TickOutcome& outcome) {
    if (!running_ || !outcome.Accepted) return;
    FollowHitActions(
        outcome,
        [this](const LiveHit& hit) {
            hit_ = hit;
            hitStart_ = IsoTimeNow();
            hitClock_.start();
            if (!hit.Skipped) Send(topic_ + std::string(kHitTopic), HitJson(HitStartMessage(hit, hitStart_)), false);
        },
        [this](const LiveHit& hit) { hit_ = hit; },
        [this](const HitEnded& ended) {
            const double seconds = hitClock_.isValid() ? static_cast<double>(hitClock_.elapsed()) / 1000.0 : 0.0;
            hit_.reset();
            hitClock_.invalidate();
            if (!ended.LogLine) return;  // the auto skip list moved past it
            const HitReport end = HitEndMessage(ended, hitStart_, seconds, lastSignal_);
            lastHit_ = LastHitText(end);
            Send(topic_ + std::string(kHitTopic), HitJson(end), false);
        });
    if (outcome.SignalLevel) lastSignal_ = outcome.SignalLevel;
    const std::string state = StateJson(StateOfTick(outcome, outcome.HitActive ? hit_ : std::nullopt, lastHit_));
    if (auto now = throttle_.Offer(state, clock_.elapsed())) {
        SendState(*now);
    } else if (const auto due = throttle_.DueAt(); due && !stateTimer_.isActive()) {
        stateTimer_.start(static_cast<int>(std::max<qint64>(0, *due - clock_.elapsed())));
    }
}

void MqttBridge::Alert(const AlertFacts& facts) {
    if (running_) Send(topic_ + std::string(kAlertTopic), AlertJson(facts), false);
}

void MqttBridge::Send(const std::string& topic, std::string payload, bool retain) {
    // In order: nothing overtakes what is already waiting.
    if (waiting_.empty() && link_.Publish(topic, payload, retain)) return;
    if (waiting_.size() >= kMostWaiting) waiting_.pop_front();
    waiting_.push_back({topic, std::move(payload), retain});
}

void MqttBridge::SendState(const std::string& payload) { link_.Publish(topic_ + std::string(kStateTopic), payload, true); }

void MqttBridge::OnConnected() {
    if (!running_) return;
    link_.Publish(topic_ + std::string(kAvailabilityTopic), std::string(kOnline), true);
    const auto configs = settings_.discovery ? DiscoveryMessages(topic_, version_.toStdString())
                                             : DiscoveryRemovals(topic_);
    // Discovery off: configs left by an earlier run are taken back.
    for (const MqttMessage& message : configs) link_.Publish(message.topic, message.payload, message.retain);
    if (!throttle_.Latest().empty()) SendState(throttle_.Latest());
    while (!waiting_.empty() && link_.Publish(waiting_.front().topic, waiting_.front().payload, waiting_.front().retain)) {
        waiting_.pop_front();
    }
}

void MqttBridge::OnReceived(const QString& topic, const QByteArray& payload) {
    if (!settings_.commands || topic.toStdString() != topic_ + std::string(kKeyTopic)) return;
    if (const std::optional<std::string> key = KeyOfCommand(payload.toStdString())) emit KeyWanted(*key);
}

}  // namespace quorvane
