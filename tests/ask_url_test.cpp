// The question that offers to show or copy a subframe's address: the dialog
// it shows and what each way out of it does.

#include "support/PageLoad.h"
#include "support/ProgramTest.h"
#include "support/TestSupport.h"
#include "window/MainWindow.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QWebEngineView>

namespace {
// The exact question text the dialog must show.
const QString kQuestion =
    QStringLiteral("This website contains no forms, but it has a subframe. Do you want to load this frame instead?");

// What the dialog showed, copied out in the handler while the box still exists.
struct Seen {
    QString text;
    QString explanation;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    // True only when both the main text and the informative label use plain text.
    bool plain = false;
};

// Answers the next dialog by clicking the button captioned `choice`, or by
// Escape when `choice` is empty, after noting what it showed.
void answer(const QString& choice, Seen& seen)
{
    WhenModalShows([choice, &seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        seen.text = box->text();
        seen.explanation = box->informativeText();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text();
        // The informative label is found by the object name Qt gives it, since QMessageBox offers
        // no accessor for it.
        auto* label = box->findChild<QLabel*>("qt_msgbox_informativelabel");
        seen.plain = box->textFormat() == Qt::PlainText && label && label->textFormat() == Qt::PlainText;
        if (choice.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton* b : box->buttons()) {
            // Clicks the first button with that caption, which closes the dialog.
            if (b->text() == choice)
                return b->click();
        }
        QFAIL("no such button");
    });
}
} // namespace

class AskURLTest : public ProgramTest {
    Q_OBJECT
private:

private slots:
    void init()
    {
        // Every test starts on tab 2 with "before" on the clipboard, so a load shows as a tab
        // change and a copy as changed clipboard text.
        StartProgram();
        w_->Tabs()->SetValue(2);
        QGuiApplication::clipboard()->setText("before");
    }
    // Each row gives the way out, AskURL's expected result, whether the address loads and whether
    // it is copied; Cancel and Escape must behave alike.
    void theThreeWaysOut_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<bool>("copies");
        QTest::newRow("Show") << "Show" << true << true << false;
        QTest::newRow("Copy URL") << "Copy URL" << true << false << true;
        QTest::newRow("Cancel") << "Cancel" << false << false << false;
        QTest::newRow("Escape") << "" << false << false << false;
    }
    void theThreeWaysOut()
    {
        QFETCH(QString, choice);
        QFETCH(bool, result);
        QFETCH(bool, loads);
        QFETCH(bool, copies);
        const QString url = FixtureUrl("history_page.html");
        QSignalSpy started(w_->web()->View(), &QWebEngineView::loadStarted);
        Seen seen;
        // The answer is arranged before the call, because AskURL shows the dialog modally and only
        // returns once it is answered.
        answer(choice, seen);
        QCOMPARE(w_->AskURL(url), result);

        QCOMPARE(seen.text, kQuestion);
        QCOMPARE(seen.explanation, url);
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QCOMPARE(seen.buttons.size(), 3);
        for (const char* caption : {"Show", "Copy URL", "Cancel"})
            QVERIFY2(seen.buttons.contains(caption), caption);

        // Only Show switches to tab 0; every other way out leaves tab 2 chosen.
        QCOMPARE(w_->Tabs()->Value(), loads ? qint64(0) : qint64(2));
        // Back on the Website tab, its controls show again.
        QCOMPARE(w_->web()->Widget()->isVisible(), loads);
        QCOMPARE(w_->LinkList()->Widget()->isVisible(), !loads);
        if (loads)
            QTRY_COMPARE(w_->web()->View()->url().toString(), url);
        // The pause gives a load that starts late time to be counted by the spy.
        QTest::qWait(200);
        QCOMPARE(started.size(), loads ? 1 : 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), copies ? url : QString("before"));
        // The address never reaches the URL field or the history.
        QCOMPARE(w_->iURL()->Text(), QString());
        QCOMPARE(w_->PopupURL()->ListCount(), qint64(0));
    }

    void theAddressIsShownAsPlainText()
    {
        // Markup and an entity in the address must reach the dialog and the clipboard exactly as
        // given, not rendered.
        const QString url = "http://example.invalid/<b>frame</b>?a=1&amp;b=<i>2</i>";
        Seen seen;
        answer("Copy URL", seen);
        QVERIFY(w_->AskURL(url));
        QCOMPARE(seen.explanation, url);
        QVERIFY(seen.plain);
        QCOMPARE(QGuiApplication::clipboard()->text(), url);
    }
};

QB_TEST_MAIN(AskURLTest)
#include "ask_url_test.moc"
