#pragma once
// The one-line TWK snippets that set (or click) and read a form field, and
// the rules for naming its form and the field in them. Plain functions of the
// form model, so that no window is needed to apply them.

#include "inspect/FormModel.h"

#include <QString>

#include <memory>
#include <vector>

// The form's quoted name when no other form of the scan bears it, else its index.
QString FormReference(const myForm& form, const std::vector<std::shared_ptr<myForm>>& forms);
// The field's quoted name when no other field of its own form bears it, else
// its index; a radio button always by index.
QString FieldReference(const myInput& field, const myForm& form);

// The set snippet and the get snippet of a field; an empty text where its
// type has none.
struct FieldSnippets {
    QString set;
    QString get;
};
FieldSnippets SnippetsFor(const myInput& field, const myForm& form,
                          const std::vector<std::shared_ptr<myForm>>& forms);
