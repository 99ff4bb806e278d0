// penmarl-bench [--repeat N] [--keep-files DIR] [NAME...]: prints one figure a line, "name value",
// for the named measurements or all of them.
#include "bench/harness.h"
#include "bench/measurements.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

int runMeasurements(const QStringList &names, const QString &workDir, int repetitions, QTextStream &out)
{
    for (const QString &name : names) {
        const auto all = bench::measurements();
        if (std::none_of(all.begin(), all.end(), [&](const auto &m) { return name == QLatin1String(m.name); })) {
            qWarning("penmarl-bench: no measurement named %s", qPrintable(name));
            return 2;
        }
    }
    bench::Context ctx(workDir, repetitions, out);
    for (const bench::Measurement &m : bench::measurements()) {
        if (names.isEmpty() || names.contains(QLatin1String(m.name)))
            m.run(ctx);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // The figures do not depend on a screen; widgets measured here still need an application
    // that can make them, hence QApplication on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prints one figure a line: name value."));
    parser.addHelpOption();
    QCommandLineOption listOption(QStringLiteral("list"), QStringLiteral("Lists the measurements."));
    QCommandLineOption repeatOption(QStringLiteral("repeat"),
                                    QStringLiteral("Takes the median of N runs of each timing (default 3)."),
                                    QStringLiteral("N"), QStringLiteral("3"));
    QCommandLineOption keepOption(QStringLiteral("keep-files"),
                                  QStringLiteral("Keeps the generated files in DIR instead of a temporary folder."),
                                  QStringLiteral("DIR"));
    QCommandLineOption probeOption(bench::peakProbeOption().mid(2), QString(), QStringLiteral("PROBE"));
    probeOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({listOption, repeatOption, keepOption, probeOption});
    parser.addPositionalArgument(QStringLiteral("name"), QStringLiteral("Measurements to run (all by default)."),
                                 QStringLiteral("[name...]"));
    parser.process(app);

    if (parser.isSet(probeOption))
        return bench::runPeakProbe(parser.value(probeOption), parser.positionalArguments().value(0), out);
    if (parser.isSet(listOption)) {
        for (const bench::Measurement &m : bench::measurements())
            out << m.name << Qt::endl;
        return 0;
    }
    bool repeatOk = false;
    const int repetitions = parser.value(repeatOption).toInt(&repeatOk);
    if (!repeatOk || repetitions < 1) {
        qWarning("penmarl-bench: --repeat wants a whole number of at least 1");
        return 2;
    }
    if (parser.isSet(keepOption)) {
        const QString dir = parser.value(keepOption);
        if (!QDir().mkpath(dir)) {
            qWarning("penmarl-bench: cannot make %s", qPrintable(dir));
            return 1;
        }
        return runMeasurements(parser.positionalArguments(), dir, repetitions, out);
    }
    QTemporaryDir temporary;
    if (!temporary.isValid()) {
        qWarning("penmarl-bench: no temporary folder: %s", qPrintable(temporary.errorString()));
        return 1;
    }
    return runMeasurements(parser.positionalArguments(), temporary.path(), repetitions, out);
}
