#include "feed/qt/FeedBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "app/qt/Controls.h"
#include "app/qt/Twips.h"
#include "feed/qt/FeedStreamer.h"

namespace quorvane {

FeedBox::FeedBox(QWidget* tab, FeedStreamer& feed) : QGroupBox("Feed", tab), feed_(feed) {
    setObjectName("feed_frame");
    setAccessibleName("Feed");
    // The state sits on the title's row, beside "Feed".
    feed_state = NewControl<QLabel>(this, "feed_state", TwipsRect(700, 0, 3150, 260));
    feed_state->setAccessibleName("Feed state");
    feed_start = NewControl<QCheckBox>(this, "feed_start", TwipsRect(150, 300, 3600, 280), "Start on every run");
    feed_start->setAccessibleName("Start the feed on every run");
    feed_url = NewControl<QLineEdit>(this, "feed_url", TwipsRect(150, 600, 3650, 320));
    feed_url->setAccessibleName("Feed address");
    feed_url->setPlaceholderText("icecast://source:PASSWORD@HOST:PORT/MOUNT");
    feed_url->setToolTip("The Icecast server's source address; bit rate, names and titles are set in feed.txt");
    {
        const QSignalBlocker quietStart(feed_start);
        feed_start->setChecked(feed_.Settings().start);
        feed_url->setText(QString::fromLatin1(feed_.Settings().url.c_str()));
    }
    connect(feed_start, &QCheckBox::toggled, this, [this](bool on) {
        Save();
        if (on) {
            feed_.Start();
        } else {
            feed_.Stop();
        }
    });
    connect(feed_url, &QLineEdit::editingFinished, this, [this] {
        if (feed_url->text().trimmed().toLatin1().toStdString() == feed_.Settings().url) return;
        Save();
        if (feed_.Running()) feed_.Start();
    });
    connect(&feed_, &FeedStreamer::StateChanged, this, &FeedBox::ShowState);
    ShowState();
}

void FeedBox::Save() {
    FeedSettings settings = feed_.Settings();
    settings.start = feed_start->isChecked();
    settings.url = feed_url->text().trimmed().toLatin1().toStdString();
    QString error;
    problem_.clear();
    if (!feed_.Save(settings, &error)) problem_ = QString("%1 could not be saved (%2)").arg(kFeedSettingsFile, error);
    ShowState();
}

void FeedBox::ShowState() { ShowElided(feed_state, problem_.isEmpty() ? feed_.StateText() : problem_); }

}  // namespace quorvane
