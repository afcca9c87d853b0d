/*
 * Builds a field's set and get snippets. The field's type picks a rule from a table. The form and
 * the field are each referred to by their quoted name when that name is unique, and by index
 * otherwise. SnippetsFor joins the two references with the rule's function names and tails, and a
 * rule with no function gives an empty snippet.
 */
#include "inspect/Snippets.h"

#include "toolkit/Text.h"

#include <algorithm>
#include <array>

namespace {
// What a field of each type gets, tested row by row; a row without types
// takes every type. A null function means no snippet.
struct TypeRule {
    std::array<const char*, 3> types; // unused places null
    const char* setFunction;
    const char* setTail;
    const char* getFunction;
    const char* getTail;
};

// Rows are tested in order. The last row has no types, so any type not listed, an empty one
// included, reaches it and gets no snippets. A submit field gets only a set snippet.
const TypeRule kTypeRules[] = {
    {{"submit"}, "WebView.ClickInput", ")", nullptr, nullptr},
    {{"hidden", "text", "password"}, "WebView.SetFormInputValue", "; $Value )", "WebView.GetFormInputValue", " )"},
    {{"textarea"}, "WebView.SetFormTextAreaValue", "; $Value )", "WebView.GetFormTextAreaValue", " )"},
    {{"select-one", "select-multiple"}, "WebView.SetFormSelectValue", "; $Value )", "WebView.GetFormSelectValue", " )"},
    {{"radio", "checkbox"}, "WebView.SetFormInputChecked", "; 1 )", "WebView.GetFormInputChecked", " )"},
    {{}, nullptr, nullptr, nullptr, nullptr},
};

const TypeRule& ruleFor(const QString& type)
{
    for (const TypeRule& rule : kTypeRules) {
        // The row without types ends the search, so the loop always returns before Q_UNREACHABLE.
        if (!rule.types[0])
            return rule;
        for (const char* word : rule.types) {
            if (word && type == QLatin1String(word))
                return rule;
        }
    }
    Q_UNREACHABLE();
}

// Names go between the quotes as scanned, not escaped.
QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString snippet(const char* function, const QString& formReference, const QString& fieldReference, const char* tail)
{
    if (!function)
        return QString();
    // A unique text field "email" in a unique form "login" gives: TWK( "WebView.SetFormInputValue"
    // ; $WebViewerRef; "login"; "email"; $Value )
    return QStringLiteral("TWK( ") + quoted(QLatin1String(function)) + QStringLiteral(" ; $WebViewerRef; ")
        + formReference + QStringLiteral("; ") + fieldReference + QLatin1String(tail);
}

template <class T>
qint64 countNamed(const std::vector<std::shared_ptr<T>>& all, const QString& name)
{
    return std::count_if(all.begin(), all.end(), [&name](const std::shared_ptr<T>& one) { return one && one->name == name; });
}
} // namespace

QString FormReference(const myForm& form, const std::vector<std::shared_ptr<myForm>>& forms)
{
    // A form with no name, or one of two forms both named "login", falls back to its index, such
    // as 2.
    if (Len(form.name) == 0 || countNamed(forms, form.name) != 1)
        return Str(form.index);
    return quoted(form.name);
}

QString FieldReference(const myInput& field, const myForm& form)
{
    // A radio field is always referred to by its index, whatever its name.
    if (Len(field.name) == 0 || field.type == QLatin1String("radio") || countNamed(form.inputs, field.name) != 1)
        return Str(field.index);
    return quoted(field.name);
}

FieldSnippets SnippetsFor(const myInput& field, const myForm& form, const std::vector<std::shared_ptr<myForm>>& forms)
{
    const QString formReference = FormReference(form, forms);
    const QString fieldReference = FieldReference(field, form);
    const TypeRule& rule = ruleFor(field.type);
    return {snippet(rule.setFunction, formReference, fieldReference, rule.setTail),
            snippet(rule.getFunction, formReference, fieldReference, rule.getTail)};
}
