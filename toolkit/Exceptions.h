#pragma once
// Failures that the platform layer reports as exceptions of its own.

#include <QString>
#include <stdexcept>

class RuntimeException : public std::runtime_error {
public:
    explicit RuntimeException(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    virtual QString ClassName() const { return QStringLiteral("RuntimeException"); }
};

// A reference that should hold an object holds none.
class NilObjectException : public RuntimeException {
public:
    explicit NilObjectException(const QString& message = QStringLiteral("An object was expected but there was none."))
        : RuntimeException(message) {}
    QString ClassName() const override { return QStringLiteral("NilObjectException"); }
};

// An index outside the rows, columns or items that exist.
class OutOfBoundsException : public RuntimeException {
public:
    explicit OutOfBoundsException(const QString& message = QStringLiteral("An index is out of bounds."))
        : RuntimeException(message) {}
    QString ClassName() const override { return QStringLiteral("OutOfBoundsException"); }
};

// A class-testing cast found an object of another class.
class IllegalCastException : public RuntimeException {
public:
    explicit IllegalCastException(const QString& message = QStringLiteral("An object is not of the expected class."))
        : RuntimeException(message) {}
    QString ClassName() const override { return QStringLiteral("IllegalCastException"); }
};
