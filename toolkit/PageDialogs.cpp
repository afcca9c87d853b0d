/*
 * Shows the alert, confirm and prompt dialogs a page asks for, each modal to the owner's window
 * and built by Show. Show counts the dialogs since NewPage; from the second one on, it adds a
 * checkbox whose choice makes every later dialog return false unseen. showing_ counts the boxes on
 * screen, for Showing.
 */
#include "toolkit/PageDialogs.h"

#include "toolkit/BoxHold.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <limits>

PageDialogs::PageDialogs(QWidget* owner)
    : owner_(owner)
{
}

void PageDialogs::Alert(const QUrl& origin, const QString& message)
{
    Show(Kind::Alert, origin, message, nullptr);
}

bool PageDialogs::Confirm(const QUrl& origin, const QString& message)
{
    return Show(Kind::Confirm, origin, message, nullptr);
}

std::optional<QString> PageDialogs::Prompt(const QUrl& origin, const QString& message, const QString& defaultValue)
{
    // The field starts with the default value; Show replaces it only when the box is accepted.
    QString input = defaultValue;
    if (!Show(Kind::Prompt, origin, message, &input))
        return std::nullopt;
    return input;
}

void PageDialogs::NewPage()
{
    shown_ = 0;
    stopped_ = false;
}

bool PageDialogs::Show(Kind kind, const QUrl& origin, const QString& message, QString* input)
{
    if (stopped_)
        return false;
    // owner_ is a QPointer, so once the owner is destroyed the box opens with no owner.
    const BoxHold hold(owner_ ? owner_->window() : nullptr);
    if (!hold.MayOpen())
        return false;
    // Counted only once the box may open, so a refused dialog does not bring the stop checkbox
    // nearer.
    ++shown_;

    QDialog box(hold.Owner());
    // The title says who is asking, so that a page cannot pass for the program.
    const QString from = origin.toDisplayString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    box.setWindowTitle(from.isEmpty() ? QApplication::applicationDisplayName() : from);
    auto* layout = new QVBoxLayout(&box);
    auto* text = new QLabel(message, &box);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);
    QLineEdit* field = nullptr;
    if (kind == Kind::Prompt) {
        field = new QLineEdit(*input, &box);
        // QLineEdit cuts text at 32767 characters by default; the largest int lets a long prompt
        // value through whole.
        field->setMaxLength(std::numeric_limits<int>::max());
        layout->addWidget(field);
    }
    QCheckBox* stop = nullptr;
    // A page's first dialog has no checkbox; the second and later ones do, since shown_ was raised
    // above.
    if (shown_ > 1) {
        stop = new QCheckBox(QStringLiteral("Do not show more dialogs from this page"), &box);
        layout->addWidget(stop);
    }
    auto* buttons = new QDialogButtonBox(kind == Kind::Alert ? QDialogButtonBox::Ok
                                                              : QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                         &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    layout->addWidget(buttons);

    ++showing_;
    const bool accepted = box.exec() == QDialog::Accepted;
    --showing_;
    // The stop choice applies whether the box was accepted or cancelled.
    if (stop && stop->isChecked())
        stopped_ = true;
    // A cancelled prompt leaves input at the default, and Prompt then returns nothing.
    if (field && accepted)
        *input = field->text();
    return accepted;
}
