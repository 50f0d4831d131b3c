// The History tab on a history of its own: keys stay in its boxes, chart
// labels that can be read, the table's columns, the signal levels, an export
// that leaves the window free, and the server's file.
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

#include "HistoryQtSupport.h"
#include "app/qt/TextEntry.h"
#include "history/qt/HistoryChart.h"
#include "history/qt/HistoryServerFile.h"
#include "history/qt/HistoryTab.h"

namespace quorvane {
namespace {

using test::WaitUntil;

class HistoryTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::App();
        recorder = std::make_unique<HistoryRecorder>([this] { return dir.path(); }, dir.path());
        ASSERT_TRUE(store.Open(dir.filePath("history.sqlite")));
    }
    void TearDown() override {
        tab.reset();
        recorder.reset();
    }
    // The tab as the window shows it, after its first search.
    void ShowTab() {
        tab = std::make_unique<HistoryTab>(*recorder, [this](const QString& text) { told << text; });
        tab->resize(760, 330);
        QSignalSpy searched(tab.get(), &HistoryTab::Searched);
        tab->show();
        ASSERT_TRUE(WaitUntil([&] { return !tab->Searching() && searched.count() > 0; }));
    }
    void Search() {
        tab->Refresh();
        ASSERT_TRUE(WaitUntil([&] { return !tab->Searching(); }));
    }
    template <typename T>
    T* Find(const char* name) const { return tab->findChild<T*>(name); }
    QString Cell(int row, int column) const {
        auto* table = Find<QTableView>("history_table");
        return table->model()->index(row, column).data().toString();
    }
    // Hits this year: one per hour of the day on a channel each.
    void AddDay(const std::vector<std::string>& channels) {
        const qint64 midnight = QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)).toMSecsSinceEpoch();
        store.BeginBatch();
        for (int hour = 0; hour < 24; ++hour) {
            for (size_t i = 0; i < channels.size(); ++i) {
                if (static_cast<int>(i) > hour % 12) continue;
                HistoryHit hit = test::StoredHit(channels[i], midnight + hour * 3600000LL + static_cast<qint64>(i) * 1000, ++key);
                hit.Start.UtcOffsetSeconds = hit.End.UtcOffsetSeconds = QDateTime::currentDateTime().offsetFromUtc();
                store.Add(run, hit);
            }
        }
        store.CommitBatch();
    }

    QTemporaryDir dir;
    HistoryStore store;
    std::unique_ptr<HistoryRecorder> recorder;
    std::unique_ptr<HistoryTab> tab;
    QStringList told;
    std::int64_t key = 0;
    const HistoryRun run{{1764859800000, 3600}, "12-04-2025", "3-50-00-PM"};
};

TEST_F(HistoryTabTest, ChartLabelsCanBeReadAndTheChartChosenIsKept) {
    const std::vector<std::string> channels = {
        "Metro Police Department Dispatch North 1", "Metro Police Department Dispatch South 2", "Fire Tac 3", "EMS",
        "County Sheriff Car To Car Talkaround", "NOAA Weather Radio Station 1", "Tac 7", "Tac 8", "Tac 9", "Tac 10",
        "Airport Ground Control East", "Marine 16"};
    AddDay(channels);
    ShowTab();
    auto* chart = Find<HistoryChart>("history_chart");
    const auto numbers = [](const QStringList& labels) {
        std::vector<int> values;
        for (const QString& label : labels) {
            bool number = false;
            const int value = label.toInt(&number);
            if (number) values.push_back(value);
        }
        std::sort(values.begin(), values.end());
        return values;
    };
    // What a repaint draws, once the axes replaced are gone.
    const auto drawn = [chart] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList labels;
        WaitUntil([&] {
            chart->grab();
            labels = chart->DrawnLabels();
            labels.removeAll(QString());
            return labels.size() > 3;
        });
        return labels;
    };
    QStringList labels = drawn();
    for (const QString& label : labels) EXPECT_FALSE(label.contains(QChar(0x2026)) || label.contains("...")) << label.toStdString();
    EXPECT_TRUE(labels.contains("0") && labels.contains("12")) << labels.join(' ').toStdString();

    // Busiest channels: the names lose their middle at most; the counts tick
    // at whole, even steps.
    Find<QComboBox>("history_chart_mode")->setCurrentIndex(1);
    labels = drawn();
    int names = 0;
    for (const QString& label : labels) {
        bool number = false;
        label.toInt(&number);
        if (number) continue;
        const QString plain = QString(label).remove(QChar(0x200B));
        const QString head = plain.section(QChar(0x2026), 0, 0);
        const QString tail = plain.contains(QChar(0x2026)) ? plain.section(QChar(0x2026), 1) : QString();
        const bool found = std::any_of(channels.begin(), channels.end(), [&](const std::string& name) {
            const QString full = QString::fromStdString(name);
            return full == plain || (head.size() >= 3 && tail.size() >= 3 && full.startsWith(head) && full.endsWith(tail));
        });
        EXPECT_TRUE(found) << plain.toStdString();
        ++names;
    }
    EXPECT_GE(names, 5);
    const std::vector<int> ticks = numbers(labels);
    ASSERT_GE(ticks.size(), 3u);
    EXPECT_EQ(ticks.front(), 0);
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_EQ(ticks[i] - ticks[i - 1], ticks[1] - ticks[0]);

    tab.reset();
    ShowTab();
    EXPECT_EQ(Find<QComboBox>("history_chart_mode")->currentIndex(), 1);
}

TEST_F(HistoryTabTest, TheStartShowsItsTimeAndColumnWidthsAreKept) {
    AddDay({"Tac 1"});
    ShowTab();
    auto* table = Find<QTableView>("history_table");
    const QString start = Cell(0, 0);
    EXPECT_EQ(start.size(), 19) << start.toStdString();  // "yyyy-MM-dd hh:mm:ss"
    EXPECT_GE(table->columnWidth(0), table->fontMetrics().horizontalAdvance(start) + 6);
    EXPECT_EQ(table->horizontalHeader()->sectionResizeMode(3), QHeaderView::Interactive);
    table->horizontalHeader()->resizeSection(3, 211);
    tab.reset();
    ShowTab();
    EXPECT_EQ(Find<QTableView>("history_table")->columnWidth(3), 211);
}

TEST_F(HistoryTabTest, SignalLevelsShowAndStrongerThanSelects) {
    for (int level : {90, 160, 230}) {
        HistoryHit hit = test::StoredHit("Tac " + std::to_string(level), QDateTime::currentMSecsSinceEpoch() - level * 1000, level);
        hit.SignalPeak = level;
        hit.SignalAverage = level - 40;
        store.Add(run, hit);
    }
    ShowTab();
    EXPECT_EQ(Cell(0, 7), "90 / 50");
    Find<QSpinBox>("history_stronger")->setValue(150);
    Search();
    auto* table = Find<QTableView>("history_table");
    ASSERT_EQ(table->model()->rowCount(), 2);
    EXPECT_EQ(Cell(0, 3) + "|" + Cell(1, 3), "Tac 160|Tac 230");
}

TEST_F(HistoryTabTest, AnExportLeavesTheWindowFreeAndShowsItsProgress) {
    // 60,000 hits, one with a name a spreadsheet would take for a formula.
    store.Add(run, test::StoredHit("=HYPERLINK(\"http://x\")", QDateTime::currentMSecsSinceEpoch() - 1000, 1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fill");
        db.setDatabaseName(dir.filePath("history.sqlite"));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 59999) "
                                       "INSERT INTO hits (run_id, name_id, start_local, start_utc, end_local, end_utc, "
                                       "duration_s, start_ms, start_hour, start_day, line_key, occurrence) "
                                       "SELECT 1, 1, '2026-01-01T00:00:00+00:00', '', '', '', 1.5, %1 - i * 1000, 0, 0, "
                                       "i + 10, 1 FROM n")
                                   .arg(QDateTime::currentMSecsSinceEpoch())))
            << query.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase("fill");
    ShowTab();
    Find<QDateEdit>("history_from")->setDate(QDate(2000, 1, 1));
    Search();
    const QString path = dir.filePath("export.csv");
    tab->SetSaveChooser([&] { return path; });
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);
    QSignalSpy exported(tab.get(), &HistoryTab::Exported);
    QElapsedTimer click;
    click.start();
    Find<QPushButton>("history_export")->click();
    EXPECT_LT(click.elapsed(), 100);
    EXPECT_TRUE(tab->Exporting());
    EXPECT_TRUE(Find<QProgressBar>("history_export_progress")->isVisible());
    ASSERT_TRUE(exported.wait(60000));
    EXPECT_EQ(exported.at(0).at(1).toString(), "");
    EXPECT_GT(ticks, 5);  // the window's timers ran meanwhile
    EXPECT_FALSE(Find<QProgressBar>("history_export_progress")->isVisible());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray csv = file.readAll();
    EXPECT_EQ(csv.count('\n'), 60001);
    EXPECT_EQ(Find<QLabel>("history_status")->text(), "Exported 60,000 hits to export.csv");
    EXPECT_TRUE(csv.contains(",\"'=HYPERLINK(\"\"http://x\"\")\",")) << csv.left(400).toStdString();
}

TEST_F(HistoryTabTest, TheServerIsSavedForItsOwnerOnly) {
    ShowTab();
    QTimer::singleShot(0, [this] {
        auto* dialog = tab->findChild<QDialog*>("history_server_dialog");
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>("history_server_url")->setText("postgresql://club:s3cr%3Bt@shack:5433/history");
        dialog->findChild<QLineEdit*>("history_server_station")->setText("Hill top");
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == "Save") button->click();
        }
    });
    Find<QPushButton>("history_server")->click();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("history_server.txt")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
    EXPECT_EQ(recorder->Server(),
              (HistoryServerSettings{"postgresql://club:s3cr%3Bt@shack:5433/history", "Hill top"}));
    // Opened again, the password is in its own box, never shown, and a new
    // one typed there replaces it; the dialog fits in the window.
    QTimer::singleShot(0, [this] {
        auto* dialog = tab->findChild<QDialog*>("history_server_dialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_LE(dialog->sizeHint().width(), 775);
        EXPECT_EQ(dialog->findChild<QLineEdit*>("history_server_url")->text(), "postgresql://club@shack:5433/history");
        auto* password = dialog->findChild<QLineEdit*>("history_server_password");
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_EQ(password->text(), "s3cr;t");
        password->setText("n3w@pw");
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == "Save") button->click();
        }
    });
    Find<QPushButton>("history_server")->click();
    EXPECT_EQ(recorder->Server()->Url, "postgresql://club:n3w%40pw@shack:5433/history");
    ASSERT_TRUE(SaveHistoryServer(dir.path(), std::nullopt, nullptr));
    recorder->ReloadServer();
    EXPECT_FALSE(recorder->Server().has_value());
}

}  // namespace
}  // namespace quorvane
