/*
 * Builds the HTML that the scan tests serve, and the row texts their lists should show. Each
 * builder puts a position in every row: link paths /l<k>, and image k with width k+1. RowsListed
 * reads a window's list in the same text form that RowsOf predicts, so a test can compare the two
 * lists directly.
 */
#include "support/ScanPages.h"

#include "support/FormPages.h"
#include "window/MainWindow.h"

#include <QUrl>

QByteArray LinksPage(int links, const QByteArray& tail)
{
    // The lone image ahead of the script gives a links page one image row as well.
    return "<!DOCTYPE html><title>links</title><body><img src=\"/i\" alt=\"i\">" + LinksScript(links) + tail;
}

QByteArray LinksScript(int links)
{
    // The links exist only once the page has run this script: with links 3, the body ends with
    // anchors to /l0, /l1 and /l2, whose texts are 0, 1 and 2.
    return QStringLiteral("<script>"
                          "for (var i = 0; i < %1; ++i) {"
                          "  var a = document.createElement('a'); a.href = '/l' + i; a.textContent = i;"
                          "  document.body.appendChild(a);"
                          "}</script>")
        .arg(links)
        .toUtf8();
}

QByteArray ImagesPage(int images, const QByteArray& tail)
{
    return "<!DOCTYPE html><title>images</title><body>\n" + ImageTags(images) + tail;
}

QByteArray ImageTags(int images)
{
    QByteArray tags;
    for (int k = 0; k < images; ++k)
        tags += QStringLiteral("<img hidden src=\"data:,i%1\" alt=\"i%1\" width=%2 height=1>\n").arg(k).arg(k + 1).toUtf8();
    return tags;
}

QByteArray SlowFormPage(int busyMs, const QByteArray& tail)
{
    // Every mutation of the title blocks the page's thread for busyMs milliseconds by spinning on
    // Date.now().
    return FormPage(QStringLiteral("f"), 20)
        + QStringLiteral("<script>new MutationObserver(function () {"
                         " var t = Date.now(); while (Date.now() - t < %1) {} })"
                         ".observe(document.querySelector('title'), {characterData: true, childList: true, subtree: true});"
                         "</script>")
              .arg(busyMs)
              .toUtf8()
        + tail;
}

QByteArray AtTitleChange(int times, const QByteArray& script)
{
    // The counter lives in the closure, so script runs once, on the times-th title mutation; with
    // times 0 it never runs, because the counter is already 1 at the first comparison.
    return "<script>(function () { var changes = 0;"
           "new MutationObserver(function () { if (++changes === "
        + QByteArray::number(times) + ") {" + script
        + "} }).observe(document.querySelector('title'), {characterData: true, childList: true, subtree: true});"
          "})();</script>";
}

QStringList RowsListed(const MainWindow& window, qint64 tab)
{
    QStringList rows;
    // Tab 1 is the fields list, read by FieldsListed; any tab other than 1, 2 or 3 gives no rows.
    if (tab == 1)
        return FieldsListed(window);
    if (tab == 2) {
        Listbox* links = window.LinkList();
        for (qint64 row = 0; row < links->ListCount(); ++row)
            rows << QUrl(links->Cell(row, 1)).path();
    }
    if (tab == 3) {
        Listbox* images = window.ImageList();
        for (qint64 row = 0; row < images->ListCount(); ++row)
            rows << QStringList{images->Cell(row, 1), images->Cell(row, 2), images->Cell(row, 3)}.join(u'|');
    }
    return rows;
}

QStringList RowsOf(qint64 tab, const QString& page, int count)
{
    if (tab == 1)
        return FieldsOf(page, count);
    QStringList rows;
    for (int k = 0; k < count; ++k)
        rows << (tab == 2 ? QStringLiteral("%1%2").arg(page).arg(k)
                          : QStringLiteral("data:,%1%2|%1%2|%3 x 1").arg(page).arg(k).arg(k + 1));
    return rows;
}
