// The URL history: the popup's rows, the preference "URLs", and choices in
// the popup.

#include "prefs/Pref.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"
#include "window/MainWindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QWheelEvent>
#include <QUrl>
#include <QWebEngineView>

namespace {
QString pageUrl(int n)
{
    QUrl url = QUrl::fromLocalFile(QStringLiteral(QB_FIXTURES "/history_page.html"));
    url.setQuery(QStringLiteral("n=%1").arg(n));
    return url.toString();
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
        // Mark the stored value, so that any write would show.
        Pref::SetValue(QStringLiteral("URLs"), QStringLiteral("marker"));
        loadTyped(w, pageUrl(2));
        QCOMPARE(rows(w), before);
        QCOMPARE(w->PopupURL()->ListIndex(), qint64(1));
        QCOMPARE(storedHistory().toString(), QString("marker"));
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
