// The Links, Images and HTML tabs: each switch reads the page afresh.

#include "window/MainWindow.h"

#include "inspect/ReadPage.h"
#include "inspect/ReadThenAdd.h"
#include "inspect/ScanExpressions.h"
#include "toolkit/HTMLViewerExtension.h"
#include "toolkit/Text.h"

// Fills the link list. The count is read first, then every href is read before any row is added.
// Row i shows i in column 0 and its href in column 1, the cell the list's Copy item puts on the
// clipboard.
void MainWindow::FindLinks()
{
    ReadPage(*web(), *LinkList(), ScanShows::List, [this](const PageScan& scan) {
        const qint64 n = Val(JS(Expression(LinkExpressions::kCount)));
        Listbox* links = LinkList();
        links->DeleteAllRows();
        // A read flagged as cut short is dropped, and only the rows before it are added. With ten
        // links cut at the fourth read, rows 0 to 2 show.
        ReadThenAdd<QString>(
            n,
            [this](qint64 i) { return JS(Expression(LinkExpressions::kHref, {i})); },
            [links](qint64 i, const QString& href) {
                links->AddRow(Str(i));
                links->SetCell(links->LastIndex(), 1, href);
            },
            [&scan] { return scan.CutShort(); });
    });
}

void MainWindow::FindImages()
{
    struct Image {
        QString src, alt, height, width;
    };
    using namespace ImageExpressions;
    ReadPage(*web(), *ImageList(), ScanShows::List, [this](const PageScan& scan) {
        const qint64 n = Val(JS(Expression(kCount)));
        Listbox* images = ImageList();
        images->DeleteAllRows();
        // Once the scan is cut short, nothing more is asked.
        const auto JS = [this, &scan](const QString& expression) {
            return scan.CutShort() ? QString() : MainWindow::JS(expression);
        };
        ReadThenAdd<Image>(
            n,
            [&JS](qint64 i) {
                // In this order: src, alt, height, width.
                Image image;
                image.src = JS(Expression(kSrc, {i}));
                image.alt = JS(Expression(kAlt, {i}));
                image.height = JS(Expression(kHeight, {i}));
                image.width = JS(Expression(kWidth, {i}));
                return image;
            },
            [images](qint64 i, const Image& image) {
                images->AddRow(Str(i));
                const qint64 row = images->LastIndex();
                images->SetCell(row, 1, image.src);
                images->SetCell(row, 2, image.alt);
                // The size shows width first, though height is read first: a height of 40 and a
                // width of 120 show as "120 x 40".
                images->SetCell(row, 3, image.width + QStringLiteral(" x ") + image.height);
            },
            [&scan] { return scan.CutShort(); });
    });
}

void MainWindow::FindHTML()
{
    // The HTML is read in one call and set whole. ScanShows::HTMLText ends any notice with the
    // HTML wording instead of the list one.
    HTMLViewer* view = web();
    // A read cut short gives no text: the tab shows none, and the user is told.
    ReadPage(*view, *HTMLText(), ScanShows::HTMLText,
             [this, view](const PageScan&) { HTMLText()->SetText(IEHTMLTextTWK(*view)); });
}
