#pragma once
// Every scan reads the page under a PageScan; one that was cut short tells
// the user once, in plain words, that what it shows is incomplete.

#include "toolkit/PageScan.h"

#include <QString>

#include <functional>

class HTMLViewer;

// What a scan fills.
enum class ScanShows { List, HTMLText };

// Runs `read` under a scan of `view`. `read` stops at the first value the
// scan did not really read (PageScan::CutShort) and shows only what came
// before; afterwards the user is told, unless the window is closing.
void ReadPage(HTMLViewer& view, ScanShows shows, const std::function<void(const PageScan&)>& read);

// What the user is told about a scan that ended as `ending`; empty for none.
QString CutShortMessage(PageScan::Ending ending, ScanShows shows);
