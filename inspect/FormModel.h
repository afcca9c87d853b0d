#pragma once
// What a forms scan read from the page: one myForm per form, one myInput per
// element. Plain shared data; the form tree's cell tags refer to it.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct myInput {
    qint64 index = 0;
    QString name;
    QString type;
    QString checked;
    QString defaultChecked;
    QString defaultValue;
    QString disabled;
    QString readOnly;
    QString value;
    QStringList Options;
    QStringList OptionValues;
};

struct myForm {
    qint64 index = 0;
    QString name;
    std::vector<std::shared_ptr<myInput>> inputs;
    QString action;
    QString encoding;
    QString method;
    QString target;
};
