#pragma once
// Every scan reads the page under a PageScan; one that was cut short tells
// the user once, in plain words, that what it shows is incomplete.

#include "toolkit/PageScan.h"

#include <QString>

#include <functional>

class Control;
class HTMLViewer;

// What a scan fills.
enum class ScanShows { List, HTMLText };

// Runs `read` under a scan of `view`. `read` stops at the first value the
// scan did not really read (PageScan::CutShort) and shows only what came
// before in `filled`. The user is told over `filled` once it shows, after
// the input held meanwhile; not when the window is closing, nor once that
// input has taken the user to another tab.
void ReadPage(HTMLViewer& view, const Control& filled, ScanShows shows,
              const std::function<void(const PageScan&)>& read);

// What the user is told about a scan that ended as `ending`; empty for none.
QString CutShortMessage(PageScan::Ending ending, ScanShows shows);
