/*
 * Shows a MessageDialog as a modal QMessageBox with all of its texts plain, and maps the clicked
 * Qt button back to the dialog's own button. Only visible buttons are added, in the order action,
 * alternate, cancel, each with its Qt role.
 */
#include "toolkit/MessageDialog.h"

#include "toolkit/BoxHold.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {
QMessageBox::Icon iconFor(qint64 icon)
{
    // Numbers outside 0 to 3, such as 7 or -1, give no icon.
    switch (icon) {
    case 0: return QMessageBox::Information;
    case 1: return QMessageBox::Warning;
    case 2: return QMessageBox::Critical;
    case 3: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}
} // namespace

MessageDialogButton* MessageDialog::ShowModal()
{
    const BoxHold hold;
    // When BoxHold refuses the box, nothing is shown and no button is returned.
    if (!hold.MayOpen())
        return nullptr;
    QMessageBox box(hold.Owner());
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setIcon(iconFor(icon_));
    box.setTextFormat(Qt::PlainText);
    box.setText(message_);
    box.setInformativeText(explanation_);
    // The box shows its explanation in a label of its own, which would take
    // markup for rich text.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);

    struct Shown {
        MessageDialogButton* button;
        QMessageBox::ButtonRole role;
        QPushButton* widget = nullptr;
    };
    // Index 0 is the action button and index 2 the cancel button; the default and escape choices
    // below rely on this order.
    Shown shown[] = {{&action_, QMessageBox::AcceptRole},
                     {&alternate_, QMessageBox::DestructiveRole},
                     {&cancel_, QMessageBox::RejectRole}};
    for (Shown& s : shown) {
        if (!s.button->Visible())
            continue;
        // A caption is plain text too: '&' marks no shortcut.
        s.widget = box.addButton(QString(s.button->Caption()).replace(QLatin1Char('&'), QLatin1String("&&")), s.role);
    }
    // The action button becomes the default, and the cancel button the escape button, only when
    // each is visible.
    if (shown[0].widget)
        box.setDefaultButton(shown[0].widget);
    if (shown[2].widget)
        box.setEscapeButton(shown[2].widget);
    box.exec();

    for (const Shown& s : shown) {
        if (s.widget && box.clickedButton() == s.widget)
            return s.button;
    }
    return nullptr;
}
