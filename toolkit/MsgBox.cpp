#include "toolkit/MsgBox.h"

#include "toolkit/BoxHold.h"

#include <QApplication>
#include <QMessageBox>

void MsgBox(const QString& text)
{
    const BoxHold hold;
    if (!hold.MayOpen())
        return;
    QMessageBox box(hold.Owner());
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}
