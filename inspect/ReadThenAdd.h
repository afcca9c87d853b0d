#pragma once
// How the list scans fill their rows.

#include <QtGlobal>

#include <functional>
#include <vector>

// Reads the values of rows 0 .. n-1 first and adds the rows afterwards: a
// list that shows while the page is read would lay all its rows out again at
// every wait for the page, which made a long scan ten times slower. A failed
// read still leaves the rows read before it, as adding each row as it came
// would. Once `cutShort` says so, the value just read is no real one: the
// reading stops, and only the rows before it are added.
template <class Value>
void ReadThenAdd(qint64 n, const std::function<Value(qint64)>& read, const std::function<void(qint64, const Value&)>& add,
                 const std::function<bool()>& cutShort = {})
{
    std::vector<Value> values;
    const auto addAll = [&] {
        for (size_t i = 0; i < values.size(); ++i)
            add(static_cast<qint64>(i), values[i]);
    };
    try {
        for (qint64 i = 0; i < n; ++i) {
            Value value = read(i);
            if (cutShort && cutShort())
                break;
            values.push_back(std::move(value));
        }
    } catch (...) {
        addAll();
        throw;
    }
    addAll();
}
