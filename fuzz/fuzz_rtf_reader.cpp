// libFuzzer target: any bytes through the RTF reader into a document, then the document laid
// out, so that whatever the reader builds is also something Qt can lay out.
#include "platform/rtf/rtf_reader.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QTextDocument doc;
    const rtf::ReadReport report
        = rtf::read(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)), &doc);
    if (!report.isRtf && !doc.isEmpty())
        std::abort();
    doc.setTextWidth(400);
    doc.documentLayout()->documentSize();
    return 0;
}
