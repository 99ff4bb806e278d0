#include "bench/measurements.h"

namespace bench {

// Adding a figure: write its function in a bench_*.cpp, declare it in measurements.h and give
// it a row here.
std::span<const Measurement> measurements()
{
    static const Measurement table[] = {
        {"rtf_read", measureRtfRead},
        {"rtf_write", measureRtfWrite},
        {"rtf_peak_memory", measureRtfPeakMemory},
        {"editing", measureEditing},
        {"links", measureLinks},
        {"program", measureProgram},
        {"program_peak_memory", measureProgramPeakMemory},
    };
    return table;
}

std::span<const PeakProbe> peakProbes()
{
    static const PeakProbe table[] = {
        {"rtf_read", prepareRtfRead},
        {"setHtml", prepareSetHtml},
        {"form", prepareForm},
        {"textedit_setHtml", prepareTextEditSetHtml},
    };
    return table;
}

} // namespace bench
