/*
 * Rethrows the stored exception to find its kind and builds a message for it. The message names
 * the class for a RuntimeException and gives what() for any std::exception.
 */
#include "toolkit/UnhandledException.h"

#include "toolkit/Exceptions.h"
#include "toolkit/MsgBox.h"

void UnhandledException(std::exception_ptr error)
{
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const RuntimeException& e) {
        text = QStringLiteral("An exception of class %1 was not handled.\n%2")
                   .arg(e.ClassName(), QString::fromStdString(e.what()));
    } catch (const std::exception& e) {
        text = QStringLiteral("An exception was not handled.\n%1").arg(QString::fromStdString(e.what()));
    } catch (...) {
        text = QStringLiteral("An exception of an unknown kind was not handled.");
    }
    MsgBox(text);
}
