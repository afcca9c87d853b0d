#include "support/ScanPages.h"

#include "support/FormPages.h"

#include <QString>

QByteArray LinksPage(int links, const QByteArray& tail)
{
    return QStringLiteral("<!DOCTYPE html><title>links</title><body><img src=\"/i\" alt=\"i\"><script>"
                          "for (var i = 0; i < %1; ++i) {"
                          "  var a = document.createElement('a'); a.href = '/l' + i; a.textContent = i;"
                          "  document.body.appendChild(a);"
                          "}</script>")
               .arg(links)
               .toUtf8()
        + tail;
}

QByteArray SlowFormPage(int busyMs, const QByteArray& tail)
{
    return FormPage(QStringLiteral("f"), 20)
        + QStringLiteral("<script>new MutationObserver(function () {"
                         " var t = Date.now(); while (Date.now() - t < %1) {} })"
                         ".observe(document.querySelector('title'), {characterData: true, childList: true, subtree: true});"
                         "</script>")
              .arg(busyMs)
              .toUtf8()
        + tail;
}
