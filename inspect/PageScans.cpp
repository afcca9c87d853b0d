// The Links, Images and HTML tabs: each switch reads the page afresh.

#include "window/MainWindow.h"

#include "inspect/ReadThenAdd.h"
#include "toolkit/HTMLViewerExtension.h"
#include "toolkit/Text.h"

#include <array>

namespace {
// The expressions sent to the page; an index goes between prefix and suffix.
// Only the counts and the link end in ";", as they always have.
const char* const kLinkCount = "document.links.length;";
const char* const kLinkPrefix = "document.links[";
const char* const kLinkSuffix = "].href;";
const char* const kImageCount = "document.images.length;";
const char* const kImagePrefix = "document.images[";
enum ImageValue { ImageSrc, ImageAlt, ImageHeight, ImageWidth };
const char* const kImageSuffixes[] = {"].src", "].alt", "].height", "].width"}; // read in this order
} // namespace

void MainWindow::FindLinks()
{
    const qint64 n = Val(JS(QLatin1String(kLinkCount)));
    Listbox* links = LinkList();
    links->DeleteAllRows();
    ReadThenAdd<QString>(
        n,
        [this](qint64 i) { return JS(QLatin1String(kLinkPrefix) + Str(i) + QLatin1String(kLinkSuffix)); },
        [links](qint64 i, const QString& href) {
            links->AddRow(Str(i));
            links->SetCell(links->LastIndex(), 1, href);
        });
}

void MainWindow::FindImages()
{
    using Values = std::array<QString, std::size(kImageSuffixes)>;
    const qint64 n = Val(JS(QLatin1String(kImageCount)));
    Listbox* images = ImageList();
    images->DeleteAllRows();
    ReadThenAdd<Values>(
        n,
        [this](qint64 i) {
            Values values;
            for (size_t v = 0; v < values.size(); ++v)
                values[v] = JS(QLatin1String(kImagePrefix) + Str(i) + QLatin1String(kImageSuffixes[v]));
            return values;
        },
        [images](qint64 i, const Values& values) {
            images->AddRow(Str(i));
            const qint64 row = images->LastIndex();
            images->SetCell(row, 1, values[ImageSrc]);
            images->SetCell(row, 2, values[ImageAlt]);
            images->SetCell(row, 3, values[ImageWidth] + QStringLiteral(" x ") + values[ImageHeight]);
        });
}

void MainWindow::FindHTML()
{
    HTMLViewer* view = web();
    HTMLText()->SetText(IEHTMLTextTWK(*view));
}
