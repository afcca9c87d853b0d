// Loading pages from the URL field, the keyboard and File > Open File...,
// and the feedback of a load: progress and error messages.

#include "prefs/Pref.h"
#include "support/LoopbackServer.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"
#include "window/MainWindow.h"

#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QUrl>
#include <QWebEngineView>

namespace {
const QString kPage = QStringLiteral(QB_FIXTURES "/history_page.html");

// Answers the next open-file dialog with `path`, typed in full: the dialog
// reads its folder in the background, so choosing by name could race it.
void chooseInTheFileDialog(const QString& path)
{
    WhenModalShows([path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

QString fileUrl(const QString& path)
{
    return QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded());
}
} // namespace

class PageLoadingTest : public QObject {
    Q_OBJECT
private:
    ProgramFixture* program_ = nullptr;
    MessageBoxWatcher* boxes_ = nullptr;
    MainWindow* w_ = nullptr;

private slots:
    void init()
    {
        boxes_ = new MessageBoxWatcher;
        program_ = new ProgramFixture;
        w_ = program_->Start();
        QVERIFY(QTest::qWaitForWindowExposed(w_->FrameWidget()));
        QApplication::setActiveWindow(w_->FrameWidget());
    }
    void cleanup()
    {
        delete program_;
        delete boxes_;
    }

    void whatIsLoadedAndRecorded_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("recorded");
        QTest::newRow("empty") << "" << "http://";
        QTest::newRow("bare host") << "example.invalid" << "http://example.invalid";
        QTest::newRow("about:blank") << "about:blank" << "http://about:blank";
        QTest::newRow("mailto") << "mailto:someone@example.invalid" << "http://mailto:someone@example.invalid";
        QTest::newRow(":// only in the query") << "example.invalid/q?next=http://x" << "example.invalid/q?next=http://x";
        QTest::newRow("blanks kept, prefixed") << "  example.invalid " << "http://  example.invalid ";
        QTest::newRow("blanks kept, unchanged") << " http://example.invalid/ " << " http://example.invalid/ ";
    }
    void whatIsLoadedAndRecorded()
    {
        QFETCH(QString, typed);
        QFETCH(QString, recorded);
        w_->iURL()->SetText(typed);
        w_->LoadButton()->Push();
        QCOMPARE(w_->iURL()->Text(), typed);
        QCOMPARE(w_->PopupURL()->ListCount(), qint64(1));
        QCOMPARE(w_->PopupURL()->List(0), recorded);
        Pref::Init();
        QCOMPARE(Pref::Value("URLs").toString(), recorded);
    }

    void returnAndEnterLoadOnce_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void returnAndEnterLoadOnce()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        auto* edit = qobject_cast<QLineEdit*>(w_->iURL()->Widget());
        QSignalSpy reachedField(edit, &QLineEdit::returnPressed);
        QSignalSpy loads(w_->web()->View(), &QWebEngineView::loadStarted);
        w_->iURL()->SetText(fileUrl(kPage));
        QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(loads.count(), 1);
        QCOMPARE(reachedField.count(), 0);
        QCOMPARE(w_->PopupURL()->ListCount(), qint64(1));
        QCOMPARE(w_->iURL()->Text(), fileUrl(kPage));
        QTRY_COMPARE(w_->web()->View()->url().toString(QUrl::FullyEncoded), fileUrl(kPage));
        QTest::qWait(200);
        QCOMPARE(loads.count(), 1);
    }

    void otherKeysReachTheField()
    {
        auto* edit = qobject_cast<QLineEdit*>(w_->iURL()->Widget());
        edit->activateWindow();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClicks(edit, "ab");
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(w_->iURL()->Text(), QString("a"));
        // Ctrl+C types the code 3 on some systems; it copies and loads nothing.
        QGuiApplication::clipboard()->clear();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("a"));
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(!edit->hasFocus());
        QCOMPARE(w_->PopupURL()->ListCount(), qint64(0));
    }

    void aLongPastedUrlIsLoadedWhole()
    {
        const QString url = fileUrl(kPage) + "?q=" + QString(100000, 'x');
        QGuiApplication::clipboard()->setText(url);
        auto* edit = qobject_cast<QLineEdit*>(w_->iURL()->Widget());
        edit->activateWindow();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w_->iURL()->Text(), url);
        w_->LoadButton()->Push();
        QCOMPARE(w_->PopupURL()->List(0), url);
        QTRY_COMPARE_WITH_TIMEOUT(w_->web()->View()->url().toString(QUrl::FullyEncoded), url, 20000);
    }

    void progressFollowsTheLoad()
    {
        ProgressBar* bar = w_->ProgressBar1();
        HTMLViewer& web = *w_->web();
        web.DocumentBegin.Raise(web, "x");
        QCOMPARE(bar->Value(), qint64(0));
        for (qint64 p : {42, -5, 150}) {
            web.DocumentProgressChanged.Raise(web, "x", p);
            QCOMPARE(bar->Value(), p);
        }
        web.DocumentComplete.Raise(web, "x");
        QCOMPARE(bar->Value(), qint64(100));
        web.DocumentProgressChanged.Raise(web, "x", 37);
        web.Error.Raise(web, -105, "<b>Host</b> not found");
        QTRY_COMPARE(boxes_->Texts(), QStringList({"<b>Host</b> not found"}));
        QCOMPARE(bar->Value(), qint64(37));
        QVERIFY(!web.CancelLoad.Raise(web, "http://x/"));
    }

    void aRealLoadEndsAtOneHundred()
    {
        w_->iURL()->SetText(fileUrl(kPage));
        w_->LoadButton()->Push();
        QTRY_COMPARE_WITH_TIMEOUT(w_->ProgressBar1()->Value(), qint64(100), 20000);
        QVERIFY(boxes_->Texts().isEmpty());
    }

    void anUnreachableAddressShowsItsError()
    {
        w_->ProgressBar1()->SetValue(0);
        w_->iURL()->SetText("127.0.0.1:1/");
        w_->LoadButton()->Push();
        QTRY_COMPARE_WITH_TIMEOUT(boxes_->Texts().size(), 1, 20000);
        QVERIFY(!boxes_->Texts().constFirst().isEmpty());
        // The URL stays in the history.
        QCOMPARE(w_->PopupURL()->List(0), QString("http://127.0.0.1:1/"));
    }

    void openFileLoadsAndRecordsIt()
    {
        chooseInTheFileDialog(kPage);
        w_->FileOpen()->Action()->trigger();
        QCOMPARE(w_->iURL()->Text(), fileUrl(kPage));
        QCOMPARE(w_->PopupURL()->List(0), fileUrl(kPage));
        QTRY_COMPARE_WITH_TIMEOUT(w_->web()->View()->url().toString(QUrl::FullyEncoded), fileUrl(kPage), 20000);
    }

    void theUserAgentGoesOnTheWire()
    {
        LoopbackServer server;
        QVERIFY(server.IsListening());
        for (const char* path : {"/field", "/blanks", "/kept", "/popup"})
            server.Serve(path, QByteArray("<p>page</p>"));
        const QString host = QStringLiteral("127.0.0.1:%1").arg(server.Port());
        const auto agentOf = [&server](const QString& path) {
            if (!QTest::qWaitFor([&] { return !server.RequestsFor(path).isEmpty(); }, 20000))
                return QStringLiteral("<no request>");
            return QString::fromUtf8(server.RequestsFor(path).constLast().Header("User-Agent"));
        };
        const auto loadFromField = [this, &host](const QString& path) {
            w_->iURL()->SetText(host + path);
            w_->LoadButton()->Push();
        };

        w_->UserAgent()->SetText("Agent One");
        loadFromField("/field");
        QCOMPARE(agentOf("/field"), QString("Agent One"));

        // The engine cannot send blanks: like an empty text, they change
        // nothing, and the agent in force stays, on the wire and as reported.
        w_->UserAgent()->SetText("   ");
        loadFromField("/blanks");
        QCOMPARE(w_->web()->UserAgent(), QString("Agent One"));
        QCOMPARE(agentOf("/blanks"), QString("Agent One"));

        w_->UserAgent()->SetText("Agent Two");
        loadFromField("/kept");
        QTRY_COMPARE_WITH_TIMEOUT(w_->ProgressBar1()->Value(), qint64(100), 20000);
        // An empty field brings nothing back: the last agent stays.
        w_->UserAgent()->SetText(QString());
        loadFromField("/popup");
        QCOMPARE(agentOf("/popup"), QString("Agent Two"));
        server.ClearRequests();
        w_->PopupURL()->SetListIndex(1); // "/kept", chosen from the history
        QCOMPARE(agentOf("/kept"), QString("Agent Two"));

        // A local file, opened from the menu, runs under the same agent.
        chooseInTheFileDialog(kPage);
        w_->FileOpen()->Action()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(w_->web()->View()->url().toString(QUrl::FullyEncoded), fileUrl(kPage), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(w_->web()->EvaluateScript("navigator.userAgent").value_or(QVariant()).toString(),
                                  QString("Agent Two"), 20000);
    }

    void cancellingOpenFileChangesNothing()
    {
        w_->iURL()->SetText("typed");
        QSignalSpy loads(w_->web()->View(), &QWebEngineView::loadStarted);
        WhenModalShows([](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            dialog->reject();
        });
        w_->FileOpen()->Action()->trigger();
        QCOMPARE(w_->iURL()->Text(), QString("typed"));
        QCOMPARE(w_->PopupURL()->ListCount(), qint64(0));
        QTest::qWait(100);
        QCOMPARE(loads.count(), 0);
    }
};

QB_TEST_MAIN(PageLoadingTest)
#include "page_loading_test.moc"
