#pragma once

#include <QByteArray>
#include <QSize>

#include <optional>
#include <string_view>

class QString;
class QTextDocument;
class QTextImageFormat;

namespace rtf::detail {

class Sink;

// A picture the way RTF carries it: PNG or JPEG bytes and their size in pixels.
struct Picture
{
    std::string_view blip; // "\\pngblip" or "\\jpegblip"
    QSize pixels;
    QByteArray data;
};

// The image resource name of doc as a picture: PNG and JPEG data stay as they are, anything
// else that decodes becomes PNG. Nothing when the document has no such image.
std::optional<Picture> pictureOf(const QTextDocument &doc, const QString &name);

// {\pict...} at the size the image format shows it, or at its own size in pixels at 96 dpi.
void writePicture(Sink &out, const Picture &picture, const QTextImageFormat &format);

} // namespace rtf::detail
