/*
 * Gets an image resource out of a QTextDocument as PNG or JPEG bytes with a pixel size, and writes
 * it as a \pict group. pictureOf chooses a path by the resource's variant type. Raw data keeps its
 * bytes when its leading bytes match PNG or JPEG; anything else is decoded and re-encoded as PNG
 * by pngOf. writePicture pairs the pixel size with the shown size from goalTwips and writes the
 * bytes as hex.
 */
#include "platform/rtf/rtf_writer_picture.h"

#include "platform/rtf/rtf_writer_sink.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>
#include <QVariant>

#include <cmath>

namespace rtf::detail {

namespace {

// Twips per pixel at 96 dpi, the resolution at which the document lays out image sizes.
constexpr double kTwipsPerPixel = 15.0;

bool isPng(QByteArrayView data)
{
    return data.startsWith("\x89PNG\r\n\x1a\n");
}

bool isJpeg(QByteArrayView data)
{
    return data.startsWith("\xFF\xD8\xFF");
}

// The size QImageReader reports for the data; the bytes themselves are kept as they are.
QSize sizeOf(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.size();
}

std::optional<Picture> pngOf(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // A null image or a failed encode gives nothing, so the caller writes no picture.
    if (!image.save(&buffer, "PNG"))
        return std::nullopt;
    return Picture{"\\pngblip", image.size(), data};
}

std::optional<Picture> pictureOfData(const QByteArray &data)
{
    if (isPng(data))
        return Picture{"\\pngblip", sizeOf(data), data};
    if (isJpeg(data))
        return Picture{"\\jpegblip", sizeOf(data), data};
    // Data that neither matches a signature nor decodes gives a null image, and so nothing.
    return pngOf(QImage::fromData(data));
}

// The shown size in twips: what the format asks for, the other side in proportion when it
// gives only one, the picture's own size when it gives none.
QSize goalTwips(QSizeF pixels, const QTextImageFormat &format)
{
    const bool hasWidth = format.hasProperty(QTextFormat::ImageWidth) && format.width() > 0;
    const bool hasHeight = format.hasProperty(QTextFormat::ImageHeight) && format.height() > 0;
    QSizeF shown = pixels;
    // For example, 200 by 100 pixels with only a width of 50 gives 50 by 25, so 750 by 375 twips.
    // A single given side paired with a zero pixel side keeps the picture's own size.
    if (hasWidth && hasHeight)
        shown = QSizeF(format.width(), format.height());
    else if (hasWidth && pixels.width() > 0)
        shown = pixels * (format.width() / pixels.width());
    else if (hasHeight && pixels.height() > 0)
        shown = pixels * (format.height() / pixels.height());
    return QSize(int(std::lround(shown.width() * kTwipsPerPixel)),
                 int(std::lround(shown.height() * kTwipsPerPixel)));
}

} // namespace

std::optional<Picture> pictureOf(const QTextDocument &doc, const QString &name)
{
    const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(name));
    switch (resource.typeId()) {
    case QMetaType::QByteArray: return pictureOfData(resource.toByteArray());
    case QMetaType::QImage: return pngOf(resource.value<QImage>());
    case QMetaType::QPixmap: return pngOf(resource.value<QPixmap>().toImage());
    // Any other resource type, including an empty variant, gives nothing.
    default: return std::nullopt;
    }
}

void writePicture(Sink &out, const Picture &picture, const QTextImageFormat &format)
{
    const QSize goal = goalTwips(QSizeF(picture.pixels), format);
    out.openGroup();
    out.word("\\pict");
    out.word(picture.blip);
    // \picw and \pich carry pixels, while the two goal words carry twips.
    out.word("\\picw", picture.pixels.width());
    out.word("\\pich", picture.pixels.height());
    out.word("\\picwgoal", goal.width());
    out.word("\\pichgoal", goal.height());
    out.hex(picture.data);
    out.closeGroup();
}

} // namespace rtf::detail
