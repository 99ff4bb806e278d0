/*
 * Runs and reports the benchmarks. Context caches the generated notes by size, writes files into
 * the work folder, repeats trials and takes their medians, and prints one "name value" line per
 * figure. Peak memory is measured by starting this same executable with the probe option in a
 * child process. The child prepares its work, lowers the peak, runs the work and prints a prefixed
 * line, which childPeakKb parses. A failed step yields kNotMeasured, and ratio passes that value
 * on.
 */
#include "bench/harness.h"

#include "bench/measurements.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <vector>

namespace bench {

namespace {

// The parent passes this option and the child recognises it, so both sides read the same constant.
constexpr char kPeakProbeOption[] = "--peak-probe";
// The child prints this prefix and the parent searches its output for it.
constexpr char kPeakLinePrefix[] = "peak_kb ";
// A probe loads one 10 MB file; anything near this means it hangs.
constexpr int kProbeTimeoutMs = 30 * 60 * 1000;

// A "Vm...:  1234 kB" line of /proc/self/status, or -1 where there is no such file.
qint64 statusKb(QByteArrayView field)
{
    // The status file exists only on Linux, so elsewhere every peak comes out as -1.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // For field "VmHWM" and the line "VmHWM:    1234 kB", the character after the name is ':',
        // the rest trims to "1234 kB", and the first word gives 1234. A longer name that merely
        // starts with the field is not matched.
        if (line.startsWith(field) && line.size() > field.size() && line.at(field.size()) == ':')
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Lowers the peak to what the process holds now, so that loading the input does not count.
// Older kernels refuse; the peak then starts at the highest point so far.
void resetPeak()
{
    // Writing 5 to clear_refs asks Linux to reset the peak resident size to the current one.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

QString formatted(double value)
{
    // Infinities print as "nan" too.
    if (!std::isfinite(value))
        return QStringLiteral("nan");
    const double magnitude = std::fabs(value);
    // Examples: 1234.5 gives "1235" (or "1234", depending on rounding), 3.14159 gives "3.14", and
    // 0.012345 gives "0.0123".
    if (magnitude >= 100)
        return QString::number(value, 'f', 0);
    if (magnitude >= 1)
        return QString::number(value, 'f', 2);
    return QString::number(value, 'g', 3);
}

} // namespace

// Repetitions are at least one, so median and paired always have values to take the middle of.
Context::Context(QString workDir, int repetitions, QTextStream &out)
    : m_workDir(std::move(workDir))
    , m_repetitions(std::max(1, repetitions))
    , m_out(out)
{
}

void Context::report(const QString &name, double value)
{
    m_out << name << ' ' << formatted(value) << Qt::endl;
}

const GeneratedNotes &Context::notes(qint64 sizeBytes)
{
    // The notes of each size are generated once and served from the cache after that.
    auto it = m_notes.find(sizeBytes);
    if (it == m_notes.end())
        it = m_notes.emplace(sizeBytes, generateNotes(sizeBytes)).first;
    return it->second;
}

QString Context::notesFile(qint64 sizeBytes)
{
    // The file is named after the byte count, not the label, and is written again on every call.
    return writeFile(QStringLiteral("notes_%1.rtf").arg(sizeBytes), notes(sizeBytes).rtf);
}

QString Context::writeFile(const QString &name, const QByteArray &data)
{
    const QString path = QDir(m_workDir).filePath(name);
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves no partial file
    // behind.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        qWarning("penmarl-bench: cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return QString();
    }
    return path;
}

double Context::median(const std::function<double()> &trial) const
{
    std::vector<double> times;
    for (int i = 0; i < m_repetitions; ++i)
        times.push_back(trial());
    return medianOf(std::move(times));
}

Context::Paired Context::paired(const std::function<double()> &first, const std::function<double()> &second) const
{
    std::vector<double> firsts;
    std::vector<double> seconds;
    std::vector<double> ratios;
    // The two trials alternate, so drift in the machine's speed falls on both alike. The ratio
    // reported is the median of per-pair ratios, not the ratio of the two medians.
    for (int i = 0; i < m_repetitions; ++i) {
        firsts.push_back(first());
        seconds.push_back(second());
        ratios.push_back(bench::ratio(firsts.back(), seconds.back()));
    }
    return {medianOf(std::move(firsts)), medianOf(std::move(seconds)), medianOf(std::move(ratios))};
}

double Context::childPeakKb(const QString &probe, const QString &inputPath) const
{
    if (inputPath.isEmpty())
        return kNotMeasured;
    QProcess child;
    // The child's warnings reach this process's stderr, while its stdout is kept for the peak
    // line.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QLatin1String(kPeakProbeOption), probe, inputPath});
    // A timeout, a crash and a nonzero exit all count as failure. The child is killed and waited
    // for, so no process is left running.
    if (!child.waitForFinished(kProbeTimeoutMs) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0) {
        child.kill();
        child.waitForFinished();
        qWarning("penmarl-bench: the %s probe failed: %s", qPrintable(probe), qPrintable(child.errorString()));
        return kNotMeasured;
    }
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith(kPeakLinePrefix))
            return double(line.mid(int(sizeof kPeakLinePrefix) - 1).trimmed().toLongLong());
    }
    return kNotMeasured;
}

double ratio(double a, double b)
{
    // The negated comparisons also reject NaN. A zero or negative divisor, or a negative dividend,
    // gives kNotMeasured.
    if (!(b > 0) || !(a >= 0))
        return kNotMeasured;
    return a / b;
}

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return kNotMeasured;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // {3, 1, 2} sorts to {1, 2, 3} and gives 2; {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QString sizeLabel(qint64 sizeBytes)
{
    // Integer division truncates to the whole unit below, so one and a half megabytes prints as
    // "1mb".
    if (sizeBytes >= kOneMb)
        return QStringLiteral("%1mb").arg(sizeBytes / kOneMb);
    return QStringLiteral("%1kb").arg(sizeBytes / kOneKb);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("penmarl-bench: cannot read %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return QByteArray();
    }
    return file.readAll();
}

QString peakProbeOption()
{
    return QLatin1String(kPeakProbeOption);
}

int runPeakProbe(const QString &probe, const QString &inputPath, QTextStream &out)
{
    const auto probes = peakProbes();
    const auto found = std::find_if(probes.begin(), probes.end(),
                                    [&](const PeakProbe &p) { return probe == QLatin1String(p.name); });
    if (found == probes.end()) {
        qWarning("penmarl-bench: no probe named %s", qPrintable(probe));
        return 2;
    }
    // An empty function means the input could not be prepared, so the probe exits with 1 and
    // prints no peak.
    const std::function<void()> work = found->prepare(inputPath);
    if (!work)
        return 1;
    // Preparing happens before the reset, so reading the input is not counted in the peak.
    resetPeak();
    // The figure is the growth above this reading, so where the reset was refused it counts only
    // growth past the earlier peak.
    const qint64 before = statusKb("VmHWM");
    work();
    const qint64 peak = statusKb("VmHWM");
    if (before < 0 || peak < 0)
        return 1;
    out << kPeakLinePrefix << (peak - before) << Qt::endl;
    return 0;
}

} // namespace bench
