/*
 * Wraps a QPushButton: each click, whether from the user or from Push(), raises Action, and the
 * caption and default state live in the Qt button.
 */
#include "toolkit/PushButton.h"

#include <QPushButton>

PushButton::PushButton()
    : Control(new QPushButton)
    , button_(static_cast<QPushButton*>(Widget()))
{
    // Focus alone does not make it the default button; only SetDefault does.
    button_->setAutoDefault(false);
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { Action.Raise(*this); });
}

QString PushButton::Caption() const { return button_->text(); }
void PushButton::SetCaption(const QString& caption) { button_->setText(caption); }
bool PushButton::Default() const { return button_->isDefault(); }
void PushButton::SetDefault(bool on) { button_->setDefault(on); }
void PushButton::Push() { button_->click(); }
