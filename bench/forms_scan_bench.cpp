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
} // namespace

int main(int argc, char** argv)
{
    const auto once = [](int argc, char** argv) {
        return TimeScan(argc, argv, formPage(), 1, [](MainWindow& w) { w.Findforms(); }, [](MainWindow& w) {
            return w.Forms().size() == 1 && w.Forms()[0]->inputs.size() == kFields;
        });
    };
    return MeasureAgainst(argc, argv, kRounds, once, 1.03, [](double ms) {
        std::printf("Findforms, %d fields: median %.1f ms (%.1f us per evaluation)\n", kFields, ms,
                    ms * 1000 / (8 + 9 * kFields));
    });
}
