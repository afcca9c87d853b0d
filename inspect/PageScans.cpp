// The Links, Images and HTML tabs: each switch reads the page afresh.

#include "window/MainWindow.h"

#include "inspect/ReadThenAdd.h"
#include "inspect/ScanExpressions.h"
#include "toolkit/HTMLViewerExtension.h"
#include "toolkit/Text.h"

void MainWindow::FindLinks()
{
    const qint64 n = Val(JS(Expression(LinkExpressions::kCount)));
    Listbox* links = LinkList();
    links->DeleteAllRows();
    ReadThenAdd<QString>(
        n,
        [this](qint64 i) { return JS(Expression(LinkExpressions::kHref, {i})); },
        [links](qint64 i, const QString& href) {
            links->AddRow(Str(i));
            links->SetCell(links->LastIndex(), 1, href);
        });
}

void MainWindow::FindImages()
{
    struct Image {
        QString src, alt, height, width;
    };
    using namespace ImageExpressions;
    const qint64 n = Val(JS(Expression(kCount)));
    Listbox* images = ImageList();
    images->DeleteAllRows();
    ReadThenAdd<Image>(
        n,
        [this](qint64 i) {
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
            images->SetCell(row, 3, image.width + QStringLiteral(" x ") + image.height);
        });
}

void MainWindow::FindHTML()
{
    HTMLViewer* view = web();
    HTMLText()->SetText(IEHTMLTextTWK(*view));
}
