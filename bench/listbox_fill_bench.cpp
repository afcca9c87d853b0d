// Filling the list control, timed against a bare QTreeWidget filled with the
// same rows in the same run.
//
//   flat:   20,000 rows, each added with AddRow and then given its second
//           cell with SetCell(LastIndex(), 1, ...), as the link and image
//           scans do;
//   folders: 200 folders expanded one after the other, each adding 100 rows
//           from its ExpandRow handler, as the form tree does.
//
// Every fill ends with the list shown and its pending layout done. Each
// figure is the median of several rounds.

#include "toolkit/Listbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr int kRows = 20000;
constexpr int kFolders = 200;
constexpr int kPerFolder = kRows / kFolders;
constexpr int kRounds = 5;

struct RowTexts {
    QString index, link, alt;
};

std::vector<RowTexts> makeRows(int count)
{
    std::vector<RowTexts> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        rows.push_back({QString::number(i), QStringLiteral("https://example.test/page/%1?ref=list").arg(i),
                        QStringLiteral("picture %1").arg(i)});
    return rows;
}

void settle(QWidget& widget)
{
    widget.resize(800, 480);
    widget.show();
    QApplication::processEvents();
}

double medianMs(const std::function<qint64()>& round)
{
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i)
        times.push_back(static_cast<double>(round()) / 1e6);
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

qint64 bareFlat(const std::vector<RowTexts>& rows)
{
    QTreeWidget tree;
    tree.setColumnCount(3);
    settle(tree);
    QElapsedTimer clock;
    clock.start();
    for (const RowTexts& row : rows) {
        auto* item = new QTreeWidgetItem(QStringList{row.index, QString(), row.alt});
        tree.addTopLevelItem(item);
        item->setText(1, row.link);
    }
    QApplication::processEvents();
    return clock.nsecsElapsed();
}

qint64 listboxFlat(const std::vector<RowTexts>& rows)
{
    Listbox list;
    list.SetColumnCount(3);
    list.SetInitialValue(QStringLiteral("Index\tLink\tAlt"));
    list.SetColumnWidths(QStringLiteral("10%,*"));
    settle(*list.Widget());
    QElapsedTimer clock;
    clock.start();
    for (const RowTexts& row : rows) {
        list.AddRow(QStringList{row.index, QString(), row.alt});
        list.SetCell(list.LastIndex(), 1, row.link);
    }
    QApplication::processEvents();
    return clock.nsecsElapsed();
}

qint64 bareFolders(const std::vector<RowTexts>& rows)
{
    QTreeWidget tree;
    tree.setColumnCount(3);
    settle(tree);
    QElapsedTimer clock;
    clock.start();
    std::vector<QTreeWidgetItem*> folders;
    for (int f = 0; f < kFolders; ++f) {
        auto* folder = new QTreeWidgetItem(QStringList{QStringLiteral("form%1").arg(f)});
        folder->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        tree.addTopLevelItem(folder);
        folders.push_back(folder);
    }
    for (int f = 0; f < kFolders; ++f) {
        folders[static_cast<size_t>(f)]->setExpanded(true);
        for (int i = 0; i < kPerFolder; ++i) {
            const RowTexts& row = rows[static_cast<size_t>(f * kPerFolder + i)];
            folders[static_cast<size_t>(f)]->addChild(new QTreeWidgetItem(QStringList{row.index, row.link, row.alt}));
        }
    }
    QApplication::processEvents();
    return clock.nsecsElapsed();
}

qint64 listboxFolders(const std::vector<RowTexts>& rows)
{
    Listbox list;
    list.SetColumnCount(3);
    list.SetHierarchical(true);
    list.SetColumnWidths(QStringLiteral("40%,20%,40%"));
    list.ExpandRow.Connect([&rows](Listbox& l, qint64 row) {
        const int f = l.Cell(row, 0).mid(4).toInt();
        for (int i = 0; i < kPerFolder; ++i) {
            const RowTexts& r = rows[static_cast<size_t>(f * kPerFolder + i)];
            l.AddRow(QStringList{r.index, r.link, r.alt});
        }
    });
    settle(*list.Widget());
    QElapsedTimer clock;
    clock.start();
    for (int f = 0; f < kFolders; ++f)
        list.AddFolder(QStringLiteral("form%1").arg(f));
    // Folder f sits after the f folders above it and their rows.
    for (int f = 0; f < kFolders; ++f)
        list.SetExpanded(static_cast<qint64>(f) * (kPerFolder + 1), true);
    QApplication::processEvents();
    const qint64 elapsed = clock.nsecsElapsed();
    if (list.ListCount() != kFolders + kRows)
        std::fprintf(stderr, "unexpected row count %lld\n", static_cast<long long>(list.ListCount()));
    return elapsed;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::vector<RowTexts> rows = makeRows(kRows);

    // One untimed pass each, so that first-use costs fall on neither side.
    bareFlat(rows);
    listboxFlat(rows);

    const double bare = medianMs([&] { return bareFlat(rows); });
    const double ours = medianMs([&] { return listboxFlat(rows); });
    std::printf("flat, %d rows (AddRow + SetCell(LastIndex)): Listbox %.1f ms, bare QTreeWidget %.1f ms, ratio %.2f\n",
                kRows, ours, bare, ours / bare);

    const double bareTree = medianMs([&] { return bareFolders(rows); });
    const double oursTree = medianMs([&] { return listboxFolders(rows); });
    std::printf("folders, %d x %d rows (added during ExpandRow): Listbox %.1f ms, bare QTreeWidget %.1f ms, ratio %.2f\n",
                kFolders, kPerFolder, oursTree, bareTree, oursTree / bareTree);
    return 0;
}
