/*
 * Runs a scan's read under a PageScan and, from how the scan ended, builds the one notice shown
 * over the filled control. An ending of None or Closed shows nothing.
 */
#include "inspect/ReadPage.h"

#include "toolkit/MsgBox.h"

void ReadPage(HTMLViewer& view, const Control& filled, ScanShows shows,
              const std::function<void(const PageScan&)>& read)
{
    PageScan::Ending ending = PageScan::Ending::None;
    {
        // The scan lives only inside these braces, so its ending is taken while it exists, and the
        // message comes after it is gone.
        PageScan scan(view);
        read(scan);
        ending = scan.Ended();
    }
    // Not now: the list shows only once the tab change is done, and the
    // input held meanwhile goes first, so the box takes new input.
    const QString message = CutShortMessage(ending, shows);
    if (!message.isEmpty())
        MsgBoxOver(filled, message);
}

QString CutShortMessage(PageScan::Ending ending, ScanShows shows)
{
    QString why;
    switch (ending) {
    case PageScan::Ending::None:
    case PageScan::Ending::Closed:
        return QString();
    case PageScan::Ending::Unanswered:
        why = QStringLiteral("The page stopped answering.");
        break;
    case PageScan::Ending::Gone:
        why = QStringLiteral("The page went away while it was being read.");
        break;
    case PageScan::Ending::Changed:
        why = QStringLiteral("The page changed while it was being read.");
        break;
    case PageScan::Ending::Unfinished:
        why = QStringLiteral("The page had not finished loading.");
        break;
    case PageScan::Ending::Stopped:
        why = QStringLiteral("Reading the page was stopped.");
        break;
    }
    // The reason and the tail are joined by one space. For example, Changed with a list gives "The
    // page changed while it was being read. The list is incomplete: it shows only what was read."
    return why + u' '
        + (shows == ScanShows::List ? QStringLiteral("The list is incomplete: it shows only what was read.")
                                    : QStringLiteral("Its HTML text could not be read."));
}
