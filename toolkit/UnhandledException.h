#pragma once
// The one place where an exception that escaped a handler ends up: it is shown
// to the user in a message box and the program keeps running.

#include <exception>

void UnhandledException(std::exception_ptr error);
