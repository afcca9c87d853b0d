// The URL history: the popup's rows, the preference "URLs", and choices in
// the popup.

#include "prefs/Pref.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"
#include "toolkit/SQLiteDatabase.h"
#include "window/MainWindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QWheelEvent>
#include <QUrl>
#include <QWebEngineView>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {
QString pageUrl(int n)
{
    QUrl url = QUrl::fromLocalFile(QStringLiteral(QB_FIXTURES "/history_page.html"));
    url.setQuery(QStringLiteral("n=%1").arg(n));
    return url.toString();
}

// A page to load, told apart by `name`.
QString namedUrl(const QString& name)
{
    QUrl url = QUrl::fromLocalFile(QStringLiteral(QB_FIXTURES "/history_page.html"));
    url.setQuery(QStringLiteral("name=%1").arg(name));
    return url.toString();
}

QStringList namedUrls(const QStringList& names)
{
    QStringList urls;
    for (const QString& name : names)
        urls << namedUrl(name);
    return urls;
}

QStringList rows(MainWindow* w)
{
    QStringList out;
    for (qint64 i = 0; i < w->PopupURL()->ListCount(); ++i)
        out << w->PopupURL()->List(i);
    return out;
}

// Types `text` into the URL field and presses "Load".
void loadTyped(MainWindow* w, const QString& text)
{
    w->iURL()->SetText(text);
    w->LoadButton()->Push();
}

// Turns the wheel over `widget` by `notches` (down when negative), delivered
// as the window system delivers it.
void turnWheel(QWidget* widget, int notches)
{
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(widget, &wheel);
}

// The history as the file holds it, read back by a fresh store.
QVariant storedHistory()
{
    Pref::Init();
    return Pref::Value(QStringLiteral("URLs"));
}

// Another running copy of the program: a connection of its own to the same
// file, over which it stores its history as the program does.
class OtherCopy {
public:
    explicit OtherCopy(const QString& file)
    {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db_, 30000);
    }
    ~OtherCopy() { sqlite3_close(db_); }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    bool Run(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    bool Store(const QString& history)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO Pref (Key, Value) VALUES ('URLs', ?)", -1, &statement,
                               nullptr) != SQLITE_OK)
            return false;
        const QByteArray value = history.toUtf8();
        sqlite3_bind_text(statement, 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        const bool done = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_finalize(statement);
        return done;
    }
    // The stored history as the file holds it now; "<none>" without one.
    QString Stored()
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, "SELECT Value FROM Pref WHERE Key = 'URLs'", -1, &statement, nullptr);
        QString value = QStringLiteral("<none>");
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                                      sqlite3_column_bytes(statement, 0));
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
};

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class UrlHistoryTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartShowsNoRows()
    {
        ProgramFixture program;
        MainWindow* w = program.Start();
        QCOMPARE(w->PopupURL()->ListCount(), qint64(0));
        QVERIFY(!storedHistory().isValid());
    }

    void elevenUrlsKeepTheTenNewest()
    {
        MessageBoxWatcher boxes;
        ProgramFixture program;
        MainWindow* w = program.Start();
        QStringList expected;
        for (int n = 1; n <= 11; ++n) {
            loadTyped(w, pageUrl(n));
            expected.prepend(pageUrl(n));
        }
        expected.removeLast();
        QCOMPARE(rows(w), expected);
        QCOMPARE(w->PopupURL()->ListIndex(), qint64(0));
        const QString stored = storedHistory().toString();
        QCOMPARE(stored, expected.join('\n'));
        QVERIFY(!stored.endsWith('\n'));

        // A restart over the same file shows the same rows in the same order.
        program.CloseWindow();
        w = program.Start();
        QCOMPARE(rows(w), expected);
        QVERIFY(boxes.Texts().isEmpty());
    }

    void aUrlAlreadyThereIsOnlyChosen()
    {
        MessageBoxWatcher boxes;
        ProgramFixture program;
        MainWindow* w = program.Start();
        for (int n = 1; n <= 3; ++n)
            loadTyped(w, pageUrl(n));
        const QStringList before = rows(w);
        // Any write would show in the file's bytes.
        const QByteArray file = fileBytes(program.PrefFile());
        loadTyped(w, pageUrl(2));
        QCOMPARE(rows(w), before);
        QCOMPARE(w->PopupURL()->ListIndex(), qint64(1));
        QCOMPARE(fileBytes(program.PrefFile()), file);
        QCOMPARE(storedHistory().toString(), before.join('\n'));
        // Only the trailing slash or a blank differs: new rows.
        loadTyped(w, pageUrl(2) + "/");
        loadTyped(w, pageUrl(2) + " ");
        QCOMPARE(rows(w).mid(0, 2), QStringList({pageUrl(2) + " ", pageUrl(2) + "/"}));
    }

    void storedValuesSplitAtEveryLineEnd_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("LF") << "a\nb" << QStringList({"a", "b"});
        QTest::newRow("CR") << "a\rb" << QStringList({"a", "b"});
        QTest::newRow("CRLF") << "a\r\nb" << QStringList({"a", "b"});
        QTest::newRow("empty lines are rows") << "a\n\nb\n" << QStringList({"a", "", "b", ""});
        QTest::newRow("one row") << "http://one/" << QStringList({"http://one/"});
        QTest::newRow("empty") << "" << QStringList();
    }
    void storedValuesSplitAtEveryLineEnd()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, expected);
        ProgramFixture program;
        Pref::Init();
        Pref::SetValue(QStringLiteral("URLs"), stored);
        MainWindow* w = program.Start();
        QCOMPARE(rows(w), expected);
        // Filling the popup loaded nothing.
        QCOMPARE(w->iURL()->Text(), QString());
        QVERIFY(!w->web()->HasDocument());
    }

    void aLongerStoredListLosesOnlyTheEleventhRow()
    {
        MessageBoxWatcher boxes;
        ProgramFixture program;
        QStringList stored;
        for (int n = 0; n < 15; ++n)
            stored << QStringLiteral("http://h%1/").arg(n);
        Pref::Init();
        Pref::SetValue(QStringLiteral("URLs"), stored.join("\r\n"));
        MainWindow* w = program.Start();
        QCOMPARE(rows(w), stored);
        loadTyped(w, pageUrl(1));
        QStringList expected = stored;
        expected.prepend(pageUrl(1));
        expected.removeAt(10);
        QCOMPARE(rows(w), expected);
        QCOMPARE(storedHistory().toString(), expected.join('\n'));
    }

    // Another copy of the program stores its history between two recordings
    // of this one: the recording applies the history's rules to the stored
    // list, and the popup shows what came of it.
    void recordingKeepsWhatAnotherCopyStored_data()
    {
        QTest::addColumn<QStringList>("ours");
        QTest::addColumn<QStringList>("theirs");
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<qint64>("chosen");
        QTest::addColumn<bool>("written");
        QTest::newRow("its URLs stay, newest first")
            << QStringList{"a0", "a1"} << QStringList{"b0", "a1", "a0"} << "\n" << "a2"
            << QStringList{"a2", "b0", "a1", "a0"} << qint64(0) << true;
        QTest::newRow("a URL it stored is only chosen")
            << QStringList{"a0"} << QStringList{"b0", "b1", "a0"} << "\n" << "b1"
            << QStringList{"b0", "b1", "a0"} << qint64(1) << false;
        QTest::newRow("a URL gone from its list is recorded again")
            << QStringList{"a0", "a1"} << QStringList{"b0", "a1"} << "\n" << "a0"
            << QStringList{"a0", "b0", "a1"} << qint64(0) << true;
        QTest::newRow("its other line ends")
            << QStringList{"a0"} << QStringList{"b0", "b1", "a0"} << "\r\n" << "a1"
            << QStringList{"a1", "b0", "b1", "a0"} << qint64(0) << true;
        QStringList ten;
        for (int n = 0; n < 10; ++n)
            ten << QStringLiteral("b%1").arg(n);
        QTest::newRow("ten rows: the eleventh goes") << QStringList{"a0"} << ten << "\n" << "a1"
                                                      << (QStringList{"a1"} + ten.mid(0, 9)) << qint64(0) << true;
        const QStringList twelve = ten + QStringList{"b10", "b11"};
        QTest::newRow("twelve rows: only the eleventh goes")
            << QStringList{"a0"} << twelve << "\r" << "a1" << (QStringList{"a1"} + ten.mid(0, 9) + twelve.mid(10))
            << qint64(0) << true;
    }
    void recordingKeepsWhatAnotherCopyStored()
    {
        QFETCH(QStringList, ours);
        QFETCH(QStringList, theirs);
        QFETCH(QString, lineEnd);
        QFETCH(QString, url);
        QFETCH(QStringList, expected);
        QFETCH(qint64, chosen);
        QFETCH(bool, written);
        MessageBoxWatcher boxes;
        ProgramFixture program;
        MainWindow* w = program.Start();
        for (const QString& name : ours)
            loadTyped(w, namedUrl(name));

        OtherCopy other(program.PrefFile());
        const QString theirValue = namedUrls(theirs).join(lineEnd);
        QVERIFY(other.Store(theirValue));
        const QByteArray before = fileBytes(program.PrefFile());

        loadTyped(w, namedUrl(url));
        const QString stored = written ? namedUrls(expected).join('\n') : theirValue;
        QCOMPARE(other.Stored(), stored);
        QCOMPARE(Pref::Value(QStringLiteral("URLs")).toString(), stored);
        QCOMPARE(rows(w), namedUrls(expected));
        QCOMPARE(w->PopupURL()->ListIndex(), chosen);
        QVERIFY(w->IsInitDone());
        // Choosing rows from code loaded nothing.
        QCOMPARE(w->iURL()->Text(), namedUrl(url));
        if (!written)
            QCOMPARE(fileBytes(program.PrefFile()), before);
        QVERIFY(boxes.Texts().isEmpty());
    }

    // Another copy holds the file's write lock while this one records: a
    // moment's lock is waited for, and the recording then keeps what the
    // other stored; a lock that outlasts the wait fails the recording
    // silently, as any failed write does: the popup takes the URL, the file
    // and the store keep what they held, until the next recording.
    void recordingWaitsForAMomentsLock_data()
    {
        QTest::addColumn<bool>("released");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("let go within the wait") << true << QStringList{"a1", "b0", "a0"} << QStringList{"a1", "b0", "a0"};
        QTest::newRow("held past the wait") << false << QStringList{"a1", "a0"} << QStringList{"a0"};
    }
    void recordingWaitsForAMomentsLock()
    {
        QFETCH(bool, released);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, stored);
        MessageBoxWatcher boxes;
        ProgramFixture program;
        MainWindow* w = program.Start();
        loadTyped(w, namedUrl("a0"));

        std::promise<bool> locked;
        std::future<bool> isLocked = locked.get_future();
        std::promise<void> recording;
        std::shared_future<void> isRecording = recording.get_future().share();
        std::promise<void> recorded;
        std::shared_future<void> isRecorded = recorded.get_future().share();
        std::jthread other([&, file = program.PrefFile()] {
            OtherCopy copy(file);
            const bool ok = copy.Run("BEGIN IMMEDIATE") && copy.Store(namedUrls({"b0", "a0"}).join('\n'));
            locked.set_value(ok);
            if (!ok)
                return;
            if (released) {
                isRecording.wait();
                // Well within the store's wait.
                std::this_thread::sleep_for(std::chrono::milliseconds(SQLiteDatabase::kBusyTimeoutMs / 10));
                copy.Run("COMMIT");
            } else {
                isRecorded.wait();
                copy.Run("ROLLBACK");
            }
        });
        QVERIFY(isLocked.get());

        recording.set_value();
        loadTyped(w, namedUrl("a1"));
        recorded.set_value();
        other.join();

        const QString value = namedUrls(stored).join('\n');
        QCOMPARE(OtherCopy(program.PrefFile()).Stored(), value);
        QCOMPARE(Pref::Value(QStringLiteral("URLs")).toString(), value);
        QCOMPARE(rows(w), namedUrls(expected));
        QCOMPARE(w->PopupURL()->ListIndex(), qint64(0));
        QVERIFY(w->IsInitDone());

        // The next recording that reaches the file stores what the popup
        // shows: a URL whose recording failed is not lost.
        loadTyped(w, namedUrl("a2"));
        const QStringList after = QStringList{"a2"} + expected;
        QCOMPARE(OtherCopy(program.PrefFile()).Stored(), namedUrls(after).join('\n'));
        QCOMPARE(rows(w), namedUrls(after));
        QVERIFY(boxes.Texts().isEmpty());
    }

    void recordingStartsNoLoad()
    {
        MessageBoxWatcher boxes;
        ProgramFixture program;
        MainWindow* w = program.Start();
        loadTyped(w, "history-host.invalid");
        // Had the popup's change loaded the new row, the field would show the prefixed URL.
        QCOMPARE(w->iURL()->Text(), QString("history-host.invalid"));
        QCOMPARE(rows(w), QStringList({"http://history-host.invalid"}));
        loadTyped(w, pageUrl(1));
        loadTyped(w, "history-host.invalid");
        QCOMPARE(w->iURL()->Text(), QString("history-host.invalid"));
        QVERIFY(w->IsInitDone());
    }

    void choosingARowLoadsIt()
    {
        MessageBoxWatcher boxes;
        ProgramFixture program;
        Pref::Init();
        Pref::SetValue(QStringLiteral("URLs"), pageUrl(7) + "\n" + QStringLiteral("127.0.0.1:1/none"));
        MainWindow* w = program.Start();
        loadTyped(w, pageUrl(1));
        // Later choices in the popup go on loading pages.
        w->PopupURL()->SetListIndex(1);
        QCOMPARE(w->iURL()->Text(), pageUrl(7));
        QTRY_COMPARE_WITH_TIMEOUT(w->web()->View()->url().toString(), pageUrl(7), 20000);
        // A row without a scheme separator is loaded, and shown, with "http://" in front.
        w->PopupURL()->SetListIndex(2);
        QCOMPARE(w->iURL()->Text(), QString("http://127.0.0.1:1/none"));
        QCOMPARE(rows(w), QStringList({pageUrl(1), pageUrl(7), "127.0.0.1:1/none"}));

        // Choosing the row that is already chosen loads it again.
        w->iURL()->SetText(QString());
        auto* combo = qobject_cast<QComboBox*>(w->PopupURL()->Widget());
        combo->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        combo->view()->setCurrentIndex(combo->model()->index(2, 0));
        QTest::keyClick(combo->view(), Qt::Key_Return);
        QTRY_COMPARE(w->iURL()->Text(), QString("http://127.0.0.1:1/none"));
        QCOMPARE(w->PopupURL()->ListIndex(), qint64(2));
    }

    // The wheel turned over the popup while the caret is in the URL field
    // chooses nothing; the keyboard on the popup, or a click on its open
    // list, does.
    void onlyAChoiceInThePopupLoads()
    {
        MessageBoxWatcher boxes;
        ProgramFixture program;
        Pref::Init();
        Pref::SetValue(QStringLiteral("URLs"), QStringList({pageUrl(1), pageUrl(2), pageUrl(3)}).join('\n'));
        MainWindow* w = program.Start();
        QVERIFY(QTest::qWaitForWindowExposed(w->FrameWidget()));
        QApplication::setActiveWindow(w->FrameWidget());
        QWidget* field = w->iURL()->Widget();
        auto* combo = qobject_cast<QComboBox*>(w->PopupURL()->Widget());
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());

        turnWheel(combo, -1);
        turnWheel(combo, -1);
        QCOMPARE(w->PopupURL()->ListIndex(), qint64(0));
        QCOMPARE(w->iURL()->Text(), QString());
        QVERIFY(field->hasFocus());

        combo->setFocus();
        QTRY_VERIFY(combo->hasFocus());
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(w->PopupURL()->ListIndex(), qint64(1));
        QCOMPARE(w->iURL()->Text(), pageUrl(2));

        combo->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        const QModelIndex third = combo->model()->index(2, 0);
        QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {}, combo->view()->visualRect(third).center());
        QTRY_COMPARE(w->iURL()->Text(), pageUrl(3));
        QCOMPARE(w->PopupURL()->ListIndex(), qint64(2));
        QTRY_COMPARE_WITH_TIMEOUT(w->web()->View()->url().toString(), pageUrl(3), 20000);
    }
};

QB_TEST_MAIN(UrlHistoryTest)
#include "url_history_test.moc"
