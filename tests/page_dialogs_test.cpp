// A page's own dialogs (alert, confirm, prompt): shown as plain text, and
// from a page's second dialog on they can be stopped for that page.

#include "support/LoopbackServer.h"
#include "support/PageLoad.h"
#include "support/TestSupport.h"
#include "toolkit/HTMLViewer.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>
#include <memory>

namespace {
constexpr int kTimeoutMs = 20000;

// One dialog as the user saw it.
struct Seen {
    QString text;
    bool offersStop = false;
    bool hasField = false;
};

// While it lives, answers every page dialog as soon as it shows, by `answer`
// (given the dialog's number from 0 and the dialog), and records what it saw.
class DialogAnswerer {
public:
    using Answer = std::function<void(int, QDialog&)>;
    explicit DialogAnswerer(Answer answer)
        : answer_(std::move(answer))
    {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == current_)
                return;
            current_ = dialog;
            const auto* label = dialog->findChild<QLabel*>();
            seen << Seen{label ? label->text() : QString(), dialog->findChild<QCheckBox*>() != nullptr,
                         dialog->findChild<QLineEdit*>() != nullptr};
            if (label && label->textFormat() != Qt::PlainText)
                seen.last().text = QStringLiteral("<not plain text>");
            answer_(int(seen.size()) - 1, *dialog);
        });
        timer_.start(20);
    }
    QList<Seen> seen;

private:
    Answer answer_;
    QTimer timer_;
    QPointer<QDialog> current_;
};

void press(QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    dialog.findChild<QDialogButtonBox*>()->button(which)->click();
}

void stopAndPress(QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    dialog.findChild<QCheckBox*>()->setChecked(true);
    press(dialog, which);
}

} // namespace

class PageDialogsTest : public QObject {
    Q_OBJECT
private:
    LoopbackServer* server_ = nullptr;

    // Loads a page that runs `script` once loaded, and waits until it has
    // run to its end (it then sets the title). Not by asking the page: a
    // dialog that comes while the view waits for an answer is never shown.
    bool runPage(HTMLViewer& viewer, const QByteArray& script)
    {
        static int n = 0;
        const QString path = QStringLiteral("/page%1").arg(++n);
        server_->Serve(path, "<!DOCTYPE html><title>Dialogs</title><body><script>"
                             "addEventListener('load', function () { setTimeout(function () {"
                                 + script + "; document.title = 'done " + QByteArray::number(n)
                                 + "'; }, 0); });</script>");
        const QString done = QStringLiteral("done %1").arg(n);
        viewer.LoadURL(server_->Url(path).toString());
        QWebEnginePage* page = viewer.View()->page();
        return QTest::qWaitFor([page, done] { return page->title() == done; }, kTimeoutMs);
    }

private slots:
    void initTestCase()
    {
        server_ = new LoopbackServer(this);
        QVERIFY(server_->IsListening());
    }

    // A page that opens box after box: the second offers the way out.
    void endlessAlertsCanBeStopped()
    {
        auto viewer = ShownViewer();
        DialogAnswerer answerer([](int n, QDialog& d) {
            n == 0 ? press(d, QDialogButtonBox::Ok) : stopAndPress(d, QDialogButtonBox::Ok);
        });
        QVERIFY(runPage(*viewer, "for (var i = 0; i < 100; i++) alert('Message ' + i + ' <b>bold</b> &amp;')"));
        QCOMPARE(answerer.seen.size(), 2);
        QCOMPARE(answerer.seen[0].text, QString("Message 0 <b>bold</b> &amp;"));
        QVERIFY(!answerer.seen[0].offersStop);
        QCOMPARE(answerer.seen[1].text, QString("Message 1 <b>bold</b> &amp;"));
        QVERIFY(answerer.seen[1].offersStop);
    }

    // Once stopped, the page's dialogs are answered unseen: confirm says no,
    // prompt gives no text. Another page's dialogs show again.
    void stoppedDialogsAnswerNoUntilAnotherPageLoads()
    {
        auto viewer = ShownViewer();
        DialogAnswerer answerer([](int n, QDialog& d) {
            n == 1 ? stopAndPress(d, QDialogButtonBox::Ok) : press(d, QDialogButtonBox::Ok);
        });
        QVERIFY(runPage(*viewer, "alert('one'); alert('two');"
                                 "document.body.dataset.c = confirm('sure?');"
                                 "document.body.dataset.p = String(prompt('name?', 'x'));"));
        QCOMPARE(answerer.seen.size(), 2);
        QCOMPARE(AnswerText(viewer->EvaluateScript("document.body.dataset.c + ' ' + document.body.dataset.p")),
                 QString("false null"));

        QVERIFY(runPage(*viewer, "document.body.dataset.c = confirm('again?')"));
        QCOMPARE(answerer.seen.size(), 3);
        QCOMPARE(answerer.seen[2].text, QString("again?"));
        QVERIFY(!answerer.seen[2].offersStop); // counted afresh
        QCOMPARE(AnswerText(viewer->EvaluateScript("document.body.dataset.c")), QString("true"));
    }

    void confirmAndPromptAnswers_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("answers");
        QTest::newRow("OK") << true << "true typed";
        QTest::newRow("Cancel") << false << "false null";
    }
    void confirmAndPromptAnswers()
    {
        QFETCH(bool, ok);
        QFETCH(QString, answers);
        auto viewer = ShownViewer();
        DialogAnswerer answerer([ok](int, QDialog& d) {
            if (auto* field = d.findChild<QLineEdit*>())
                field->setText("typed");
            press(d, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        });
        QVERIFY(runPage(*viewer, "document.body.dataset.c = confirm('sure?');"
                                 "document.body.dataset.p = String(prompt('name?', 'default'));"));
        QCOMPARE(answerer.seen.size(), 2);
        QVERIFY(!answerer.seen[0].hasField);
        QVERIFY(answerer.seen[1].hasField);
        QCOMPARE(AnswerText(viewer->EvaluateScript("document.body.dataset.c + ' ' + document.body.dataset.p")), answers);
    }
};

QB_TEST_MAIN(PageDialogsTest)
#include "page_dialogs_test.moc"
