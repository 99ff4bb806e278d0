// penmarl-gen-notes SIZE_MB OUT.rtf: writes generated notes of SIZE_MB million bytes (a fraction
// is fine: 0.001 is one kilobyte), the same bytes on every run.
#include "bench/notes_generator.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool ok = false;
    const double megabytes = args.value(1).toDouble(&ok);
    if (args.size() != 3 || !ok || !std::isfinite(megabytes) || megabytes <= 0 || megabytes > 1000) {
        std::fprintf(stderr, "usage: penmarl-gen-notes SIZE_MB OUT.rtf  (SIZE_MB above 0, up to 1000)\n");
        return 2;
    }
    QString error;
    if (!bench::writeNotesFile(args.at(2), qint64(std::llround(megabytes * 1e6)), &error)) {
        std::fprintf(stderr, "penmarl-gen-notes: %s: %s\n", qPrintable(args.at(2)), qPrintable(error));
        return 1;
    }
    return 0;
}
