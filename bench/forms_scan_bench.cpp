// The Forms tab on a page of one form of 1,000 fields (text fields and
// checkboxes in turn), with this build's scan against another build's, side
// by side in one run (AgainstBuild.h):
//
//     forms_scan_bench --against /path/to/other/build/bench/forms_scan_bench
//
// Each program loads the page and times one Findforms with the tree's
// layout: 9,008 values, each carrying whether what the scan reads has
// changed (target at most 1.03 against the build before that).

#include "AgainstBuild.h"
#include "BenchWindow.h"

#include <QElapsedTimer>

namespace {
constexpr int kFields = 1000;
constexpr int kRounds = 9;

QByteArray formPage()
{
    QByteArray html = "<!DOCTYPE html><html><head><title>form</title></head><body><form name=f action=/send>\n";
    for (int k = 0; k < kFields; ++k)
        html += QStringLiteral("<input type=%1 name=field%2 value=value%2>\n")
                    .arg(k % 2 ? QStringLiteral("checkbox") : QStringLiteral("text"))
                    .arg(k)
                    .toUtf8();
    return html + "</form></body></html>\n";
}

// One scan in a program of its own, in milliseconds; negative on failure.
int scanOnce(int argc, char** argv)
{
    return RunOnPage(argc, argv, formPage(), [](MainWindow& w) {
        w.Tabs()->SetValue(1);
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        w.Findforms();
        QApplication::processEvents(); // the tree's pending layout and paint
        const qint64 ns = clock.nsecsElapsed();
        if (w.Forms().size() != 1 || w.Forms()[0]->inputs.size() != kFields) {
            std::fprintf(stderr, "the scan did not read the form whole\n");
            return 1;
        }
        std::printf("%.3f\n", static_cast<double>(ns) / 1e6);
        return 0;
    });
}
} // namespace

int main(int argc, char** argv)
{
    return MeasureAgainst(argc, argv, kRounds, scanOnce, [](const AgainstMedians& m) {
        std::printf("Findforms, %d fields: median %.1f ms (%.1f us per evaluation)\n", kFields, m.mine,
                    m.mine * 1000 / (8 + 9 * kFields));
        if (m.ratio)
            std::printf("the other build: median %.1f ms; median ratio %.3f (target at most 1.03)\n", *m.theirs, *m.ratio);
    });
}
