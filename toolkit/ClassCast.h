#pragma once

#include "toolkit/Exceptions.h"

// The class-testing cast: the object as T, or IllegalCastException
// (NilObjectException when there is no object).
template <class T, class U>
T* ClassCast(U* object)
{
    if (!object)
        throw NilObjectException();
    auto* cast = dynamic_cast<T*>(object);
    if (!cast)
        throw IllegalCastException();
    return cast;
}
