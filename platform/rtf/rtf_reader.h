#pragma once

#include <QByteArrayView>
#include <QStringList>

class QTextDocument;

namespace rtf {

// What the reader found besides the document itself.
struct ReadReport
{
    // The input began with "{\rtf" after optional white space. When false, the document is
    // left empty and the caller decides what to do with the bytes.
    bool isRtf = false;
    // Braces balanced, nothing but white space after the final brace, no clamped or truncated
    // constructs.
    bool wellFormed = false;
    // Kinds of content the document cannot keep, one short English phrase each, without
    // repeats (for example "a WMF picture", "an embedded object").
    QStringList lost;
};

// Replaces the content of doc with the rich text in bytes. Never throws, never hangs; memory
// stays within a small multiple of the input.
ReadReport read(QByteArrayView bytes, QTextDocument *doc);

} // namespace rtf
