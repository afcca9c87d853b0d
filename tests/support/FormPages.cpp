/*
 * Builds HTML pages that each hold one form, for tests that load them into the program. FormPage
 * joins FormPageHead, FormFields and FormPageTail, and callers can also send those parts apart.
 * FieldsOf then gives the fields a page should yield, in the same "name|type|value" form that
 * FieldsListed reads back from the main window's last forms scan, form after form.
 */
#include "support/FormPages.h"

#include "window/MainWindow.h"

QByteArray FormFields(const QString& page, int from, int to)
{
    QByteArray fields;
    for (int k = from; k < to; ++k)
        fields += QStringLiteral("<input name=%1%2 value=%1v%2>\n").arg(page).arg(k).toUtf8();
    return fields;
}

QByteArray FormPageHead(const QString& page)
{
    return QStringLiteral("<!DOCTYPE html><title>%1</title><form name=%1>\n").arg(page).toUtf8();
}

QByteArray FormPageTail()
{
    return "</form>\n";
}

QByteArray FormPage(const QString& page, int fields)
{
    return FormPageHead(page) + FormFields(page, 0, fields) + FormPageTail();
}

QStringList FieldsOf(const QString& page, int count)
{
    QStringList fields;
    for (int k = 0; k < count; ++k)
        fields << QStringLiteral("%1%2|text|%1v%2").arg(page).arg(k);
    return fields;
}

QStringList FieldsListed(const MainWindow& window)
{
    QStringList fields;
    for (const auto& form : window.Forms()) {
        for (const auto& input : form->inputs)
            fields << QStringList{input->name, input->type, input->value}.join(u'|');
    }
    return fields;
}
