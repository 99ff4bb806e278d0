#pragma once

#include <QString>

#include <functional>
#include <span>

namespace bench {

class Context;

// A group of figures that belong together, printed by run.
struct Measurement
{
    const char *name;
    void (*run)(Context &ctx);
};

// Work whose peak memory is measured in a fresh process (Context::childPeakKb). prepare loads
// what the work starts from, which does not count, and returns the work; empty on failure.
struct PeakProbe
{
    const char *name;
    std::function<void()> (*prepare)(const QString &inputPath);
};

// bench_rtf.cpp
void measureRtfRead(Context &ctx);
void measureRtfWrite(Context &ctx);
void measureRtfPeakMemory(Context &ctx);
std::function<void()> prepareRtfRead(const QString &inputPath);
std::function<void()> prepareSetHtml(const QString &inputPath);

// bench_editing.cpp
void measureEditing(Context &ctx);

// bench_links.cpp
void measureLinks(Context &ctx);

// bench_program.cpp
void measureProgram(Context &ctx);
void measureProgramPeakMemory(Context &ctx);
std::function<void()> prepareForm(const QString &inputPath);
std::function<void()> prepareTextEditSetHtml(const QString &inputPath);

// Every measurement, in the order a run prints them, and every probe.
std::span<const Measurement> measurements();
std::span<const PeakProbe> peakProbes();

} // namespace bench
