/*
 * Builds the one menu bar on first request. Instance caches it in a file-local pointer, and
 * Constructor fills the File menu, then the Edit menu. Every entry goes through makeEntry, so each
 * gets its properties in the same order. The Edit entries come from a table in which a "-" text
 * with no shortcut stands for a separator.
 */
#include "app/MenuBar1.h"

#include <optional>

namespace {
std::shared_ptr<MenuBar1> implicitInstance;

// Sets an entry's properties in the order every entry gets them; a separator
// gets no shortcut at all, which differs from an empty one.
template <class Item = MenuItem>
std::shared_ptr<Item> makeEntry(const QString& name, const QString& text, std::optional<QString> shortcut)
{
    auto item = std::make_shared<Item>();
    item->SetName(name);
    item->SetAutoEnable(true);
    item->SetText(text);
    item->SetVisible(true);
    if (shortcut)
        item->SetKeyboardShortcut(*shortcut);
    return item;
}

// Empty shortcut for entries without a key: unlike a separator's nullopt, it still leads to a
// SetKeyboardShortcut call.
const QString none;
} // namespace

std::shared_ptr<MenuBar1> MenuBar1::Instance()
{
    if (implicitInstance)
        return implicitInstance;
    auto bar = std::make_shared<MenuBar1>();
    bar->Constructor();
    // Cached before returning, so every later call gets this same bar instead of building another.
    implicitInstance = bar;
    return bar;
}

void MenuBar1::Constructor()
{
    Untitled0();
    Untitled1();
}

void MenuBar1::Untitled0()
{
    Append(makeEntry(QStringLiteral("FileMenu"), QStringLiteral("File"), none));
    Child(QStringLiteral("FileMenu"))->Append(makeEntry(QStringLiteral("FileOpen"), QStringLiteral("Open File..."), QStringLiteral("Ctrl+O")));
    Child(QStringLiteral("FileMenu"))->Append(makeEntry<QuitMenuItem>(QStringLiteral("FileQuit"), QStringLiteral("&Beenden"), none));
}

void MenuBar1::Untitled1()
{
    struct Entry {
        const char* name;
        const char* text;
        std::optional<QString> shortcut;
    };
    // The table's order is the menu's order. The separator rows carry std::nullopt, so they get no
    // shortcut call at all.
    const Entry entries[] = {
        {"EditUndo", "Undo", QStringLiteral("Ctrl+Z")},
        {"UntitledMenu1", "-", std::nullopt},
        {"EditCut", "Cut", QStringLiteral("Ctrl+X")},
        {"EditCopy", "Copy", QStringLiteral("Ctrl+C")},
        {"EditPaste", "Paste", QStringLiteral("Ctrl+V")},
        {"EditClear", "Delete", none},
        {"UntitledMenu0", "-", std::nullopt},
        {"EditSelectAll", "Select all", QStringLiteral("Ctrl+A")},
    };
    Append(makeEntry(QStringLiteral("EditMenu"), QStringLiteral("Edit"), none));
    for (const Entry& e : entries)
        Child(QStringLiteral("EditMenu"))->Append(makeEntry(QString::fromLatin1(e.name), QString::fromLatin1(e.text), e.shortcut));
}
