#pragma once

#include "bench/notes_generator.h"

#include <QString>

#include <ctime>
#include <functional>
#include <limits>
#include <map>
#include <vector>

class QTextStream;

namespace bench {

// The note sizes the figures compare, in bytes of the notes file.
inline constexpr qint64 kOneKb = 1'000;
inline constexpr qint64 kTenKb = 10 * kOneKb;
inline constexpr qint64 kOneMb = 1'000'000;
inline constexpr qint64 kTenMb = 10 * kOneMb;

// A figure that could not be measured; it prints as nan.
inline constexpr double kNotMeasured = std::numeric_limits<double>::quiet_NaN();

// "1kb", "10mb": how the figures' names spell a size.
QString sizeLabel(qint64 sizeBytes);

// What a measurement is given: a folder for its files, how often to repeat, where figures go.
class Context
{
public:
    Context(QString workDir, int repetitions, QTextStream &out);

    // Prints one figure as "name value"; a value that could not be measured prints as nan.
    void report(const QString &name, double value);

    // Generated notes of sizeBytes, made once per run and kept as a file in the work folder.
    const GeneratedNotes &notes(qint64 sizeBytes);
    QString notesFile(qint64 sizeBytes);
    // Writes data into the work folder under name and returns its path ("" on failure).
    QString writeFile(const QString &name, const QByteArray &data);

    // The median of what trial returns over the run's repetitions. A trial times only the part
    // it measures (see cpuMs), so that building and destroying documents stays outside.
    double median(const std::function<double()> &trial) const;

    // Two trials compared: the medians of each, and the median of their ratio taken trial by
    // trial. The two take turns, so that a change in the machine's speed during the run (the
    // machines are shared) touches both sides of each ratio alike rather than one side only.
    struct Paired
    {
        double first = 0;
        double second = 0;
        double ratio = 0;
    };
    Paired paired(const std::function<double()> &first, const std::function<double()> &second) const;

    // Peak memory in KiB, above what the process held before, that the probe of that name uses
    // on the file, measured in a fresh copy of this program; nan when it could not be measured.
    double childPeakKb(const QString &probe, const QString &inputPath) const;

private:
    QString m_workDir;
    int m_repetitions;
    QTextStream &m_out;
    // A map, not a QHash: references handed out must survive later insertions.
    std::map<qint64, GeneratedNotes> m_notes;
};

// Processor time of f in milliseconds. Processor rather than wall time, because the machines
// that run this are shared: other work stretches wall time and the ratios with it.
template<typename F>
double cpuMs(F &&f)
{
    const std::clock_t start = std::clock();
    f();
    return double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC;
}

// The child's side of childPeakKb: the program runs itself with "--peak-probe NAME FILE", and
// this runs the probe and prints its peak. Returns the exit code.
QString peakProbeOption();
int runPeakProbe(const QString &probe, const QString &inputPath, QTextStream &out);

// a / b, or nan when b is not a positive figure.
double ratio(double a, double b);

// The middle value (the mean of the two middle ones for an even count); nan for none.
double medianOf(std::vector<double> values);

// The whole file, or empty (and a warning) when it cannot be read.
QByteArray fileBytes(const QString &path);

} // namespace bench
