/*
 * Shows plain-text message boxes titled with the application's name, either at once or put off
 * until the queue for a control's window runs them.
 */
#include "toolkit/MsgBox.h"

#include "toolkit/BoxHold.h"
#include "toolkit/Control.h"
#include "toolkit/PutOffQueue.h"

#include <QApplication>
#include <QMessageBox>

namespace {
void showBox(QWidget* owner, const QString& text)
{
    const BoxHold hold(owner);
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
} // namespace

void MsgBox(const QString& text)
{
    showBox(nullptr, text);
}

void MsgBoxOver(const Control& control, const QString& text)
{
    // A QPointer, because the widget may be destroyed before the queued call runs; the lambda then
    // shows nothing.
    const QPointer<QWidget> over = control.Widget();
    PutOffQueue* queue = PutOffQueue::Of(over);
    // With no queue for the widget, no box is shown at all.
    if (!queue)
        return;
    queue->PutOff([over, text] {
        if (over && over->isVisible())
            showBox(over->window(), text);
    });
}
