// What a history write costs: Pref::SetValue prepares its statement afresh for
// every write, against a reference that reuses one prepared statement on its
// own connection. Both write in autocommit mode, so each write is a transaction
// on disk. Then a URL recorded as the window records it, reading, changing and
// writing the stored history in one write transaction (Pref::UpdateValue),
// against that plain write, side by side in rounds: the figure is the median
// of the rounds' ratios, with their spread. Also times a start (Init over a
// file with a full history) against a bare open and read of the same file.

#include "prefs/Pref.h"
#include "window/HistoryRows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWrites = 200;
constexpr int kStarts = 200;
constexpr int kRounds = 15;
constexpr int kPerRound = 20;

QString history(int n)
{
    QStringList urls;
    for (int i = 0; i < 10; ++i)
        urls << QStringLiteral("https://site%1.test/path/page?item=%2").arg(i).arg(n + i);
    return urls.join('\n');
}

double referenceWritesMs(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/reference.db"));
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db, "CREATE TABLE Pref (Key VARCHAR UNIQUE, Value VARCHAR)", nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO Pref (Key, Value) VALUES (?,?)", -1, &statement, nullptr);
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < kWrites; ++n) {
        const QByteArray value = history(n).toUtf8();
        sqlite3_bind_text(statement, 1, "URLs", -1, SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        sqlite3_step(statement);
        sqlite3_reset(statement);
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// `kPerRound` plain writes of a full history, in ms.
double plainWritesMs(int round)
{
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < kPerRound; ++n)
        Pref::SetValue(QStringLiteral("URLs"), history(round * kPerRound + n));
    return timer.nsecsElapsed() / 1e6;
}

// `kPerRound` new URLs recorded into the stored history, in ms; `failed`
// counts the recordings that did not go through.
double recordingsMs(int round, int& failed)
{
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < kPerRound; ++n) {
        const QString url = QStringLiteral("https://recorded.test/page?round=%1&n=%2").arg(round).arg(n);
        const auto record = [&](const QVariant& value) -> std::optional<QString> {
            const RecordedURL recorded = RecordURL(HistoryRows(value), url);
            if (!recorded.changed)
                return std::nullopt;
            return HistoryValue(recorded.rows);
        };
        const bool stored = Pref::UpdateValue(QStringLiteral("URLs"), record);
        failed += stored ? 0 : 1;
    }
    return timer.nsecsElapsed() / 1e6;
}

// Opening the same file and reading its rows, with nothing checked.
double referenceStartsMs(const QString& file)
{
    const QByteArray path = QFile::encodeName(file);
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < kStarts; ++n) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT Key,Value FROM Pref", -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)),
                              sqlite3_column_bytes(statement, 1));
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    // Never the user's own preference file.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    Pref::Init();

    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < kWrites; ++n)
        Pref::SetValue(QStringLiteral("URLs"), history(n));
    const double storeMs = timer.nsecsElapsed() / 1e6;
    if (Pref::Value(QStringLiteral("URLs")).toString() != history(kWrites - 1)) {
        std::fprintf(stderr, "the store did not keep the last write\n");
        return 1;
    }
    const double referenceMs = referenceWritesMs(folder.path());

    std::vector<double> plain, recorded, ratios;
    int failed = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Turn about, so that neither always runs on a warmer file.
        double p = 0, r = 0;
        if (round % 2) {
            r = recordingsMs(round, failed);
            p = plainWritesMs(round);
        } else {
            p = plainWritesMs(round);
            r = recordingsMs(round, failed);
        }
        plain.push_back(p / kPerRound);
        recorded.push_back(r / kPerRound);
        ratios.push_back(r / p);
    }
    if (failed > 0) {
        std::fprintf(stderr, "%d recordings did not go through\n", failed);
        return 1;
    }

    timer.restart();
    for (int n = 0; n < kStarts; ++n)
        Pref::Init();
    const double startMs = timer.nsecsElapsed() / 1e6;
    const double referenceStartMs = referenceStartsMs(folder.filePath(QStringLiteral("Quelbrook.pref")));

    std::printf("history writes: %d through Pref::SetValue %.1f ms (%.3f ms each), "
                "reused statement %.1f ms (%.3f ms each), ratio %.2f\n",
                kWrites, storeMs, storeMs / kWrites, referenceMs, referenceMs / kWrites, storeMs / referenceMs);
    std::printf("history recording: %d rounds of %d, Pref::SetValue %.3f ms each, read, change and write in "
                "one transaction %.3f ms each (medians), ratio %.2f (median of rounds; rounds %.2f to %.2f)\n",
                kRounds, kPerRound, median(plain), median(recorded), median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    std::printf("starts: %d Pref::Init over a full history %.1f ms (%.3f ms each), "
                "bare open and read %.1f ms (%.3f ms each), ratio %.2f\n",
                kStarts, startMs, startMs / kStarts, referenceStartMs, referenceStartMs / kStarts,
                startMs / referenceStartMs);
    return 0;
}
