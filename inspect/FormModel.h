#pragma once
// What a forms scan read from the page: one myForm per form, one myInput per
// element. Plain data, shared by reference and never copied: the window's
// `forms`, a form's `inputs` and the form tree's cell tags all hold the same
// objects, which go with their last holder.

#include <QString>
#include <QStringList>

#include <any>
#include <memory>
#include <vector>

struct myInput {
    myInput() = default;
    myInput(const myInput&) = delete;
    myInput& operator=(const myInput&) = delete;

    qint64 index = 0;
    QString name;
    QString type;
    QString checked;
    QString defaultChecked;
    QString defaultValue;
    QString disabled;
    QString readOnly;
    QString value;
    // The option elements inside, pairwise: visible text and value.
    QStringList Options;
    QStringList OptionValues;
};

struct myForm {
    myForm() = default;
    myForm(const myForm&) = delete;
    myForm& operator=(const myForm&) = delete;

    qint64 index = 0;
    QString name;
    std::vector<std::shared_ptr<myInput>> inputs;
    QString action;
    QString encoding;
    QString method;
    QString target;
};

// The class tests on an untyped cell tag: the object it holds when that is a
// form (or a field), else null.
inline std::shared_ptr<myForm> AsForm(const std::any& tag)
{
    const auto* form = std::any_cast<std::shared_ptr<myForm>>(&tag);
    return form ? *form : nullptr;
}

inline std::shared_ptr<myInput> AsInput(const std::any& tag)
{
    const auto* input = std::any_cast<std::shared_ptr<myInput>>(&tag);
    return input ? *input : nullptr;
}
