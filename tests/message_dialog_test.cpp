// The toolkit's three-button dialog: only visible buttons show, captions are
// plain text, and ShowModal names the button that ended it.

#include "support/TestSupport.h"
#include "toolkit/MessageDialog.h"

#include <QAbstractButton>
#include <QMessageBox>

class MessageDialogTest : public QObject {
    Q_OBJECT
private slots:
    void theButtonThatEndedIt_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("alternate");
        QTest::addColumn<QString>("press"); // a caption, or "Escape"
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("ended"); // which of ours, or "none"
        QTest::newRow("action alone") << false << false << "Go && see" << QStringList{"Go && see"} << "action";
        QTest::newRow("alternate") << true << true << "Other" << QStringList{"Go && see", "Other", "Stop"} << "alternate";
        QTest::newRow("cancel") << true << false << "Stop" << QStringList{"Go && see", "Stop"} << "cancel";
        QTest::newRow("Escape means cancel") << true << true << "Escape" << QStringList{"Go && see", "Other", "Stop"}
                                             << "cancel";
    }
    void theButtonThatEndedIt()
    {
        QFETCH(bool, cancel);
        QFETCH(bool, alternate);
        QFETCH(QString, press);
        QFETCH(QStringList, shown);
        QFETCH(QString, ended);
        MessageDialog dialog;
        dialog.ActionButton().SetCaption("Go & see");
        dialog.CancelButton().SetCaption("Stop");
        dialog.CancelButton().SetVisible(cancel);
        dialog.AlternateActionButton().SetCaption("Other");
        dialog.AlternateActionButton().SetVisible(alternate);
        dialog.SetMessage("<b>not bold</b>");

        QStringList captions;
        QString text;
        WhenModalShows([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            text = box->text();
            for (QAbstractButton* b : box->buttons())
                captions << b->text();
            if (press == "Escape")
                return QTest::keyClick(box, Qt::Key_Escape);
            for (QAbstractButton* b : box->buttons()) {
                if (b->text().replace("&&", "&") == press.replace("&&", "&"))
                    return b->click();
            }
        });
        const MessageDialogButton* button = dialog.ShowModal();
        captions.sort();
        shown.sort();
        QCOMPARE(captions, shown);
        QCOMPARE(text, QString("<b>not bold</b>"));
        const QString which = button == &dialog.ActionButton()        ? "action"
                            : button == &dialog.CancelButton()        ? "cancel"
                            : button == &dialog.AlternateActionButton() ? "alternate"
                                                                      : "none";
        QCOMPARE(which, ended);
    }
};

QB_TEST_MAIN(MessageDialogTest)
#include "message_dialog_test.moc"
