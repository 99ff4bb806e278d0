/*
 * Collects the data of one picture group and turns it into an image with the size it should be
 * shown at. Hex digits may arrive over several calls, with a half byte carried over between them.
 * decode only accepts PNG and JPEG and reads the image size first, so a huge image is refused
 * before any pixels are decoded.
 */
#include "platform/rtf/rtf_picture.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <array>

namespace rtf {
namespace {

// Maps every byte to its hex value, upper or lower case, and every other byte to -1.
constexpr auto kHexDigits = [] {
    std::array<signed char, 256> values {};
    values.fill(-1);
    for (int i = 0; i < 10; ++i)
        values['0' + i] = static_cast<signed char>(i);
    for (int i = 0; i < 6; ++i) {
        values['a' + i] = static_cast<signed char>(10 + i);
        values['A' + i] = static_cast<signed char>(10 + i);
    }
    return values;
}();

// 1440 twips per inch over 96 pixels per inch gives 15.
constexpr double kTwipsPerPixel = 15.0;

// A scale of 0 or less leaves the length as it is, and scales above 10000 percent are capped: 200
// at 50 gives 100.
double scaled(double length, int percent)
{
    return percent > 0 ? length * std::min(percent, 10000) / 100.0 : length;
}

} // namespace

// Skips any byte that is not a hex digit, such as line breaks, and pairs the rest high nibble
// first; "8" in one call and "9" in the next still make one byte 0x89.
void Picture::appendHex(std::string_view digits)
{
    for (const char c : digits) {
        const int value = kHexDigits[static_cast<unsigned char>(c)];
        if (value < 0)
            continue;
        if (m_pendingNibble < 0) {
            m_pendingNibble = value;
        } else {
            m_data.append(static_cast<char>(m_pendingNibble << 4 | value));
            m_pendingNibble = -1;
        }
    }
}

QString Picture::kindName() const
{
    switch (m_kind) {
    case Kind::Png:
    case Kind::Jpeg:
        return QStringLiteral("an unreadable picture");
    case Kind::Wmf:
        return QStringLiteral("a WMF picture");
    case Kind::Emf:
        return QStringLiteral("an EMF picture");
    case Kind::Dib:
    case Kind::Bitmap:
        return QStringLiteral("a bitmap picture");
    case Kind::MacPict:
        return QStringLiteral("a Macintosh picture");
    case Kind::Os2Metafile:
        return QStringLiteral("an OS/2 metafile picture");
    case Kind::Unknown:
        break;
    }
    return QStringLiteral("a picture of unknown kind");
}

// Reads only the header to get the size, counting 4 bytes per pixel: 1000 by 1000 needs 4,000,000
// bytes.
QImage Picture::decode(qint64 maxBytes) const
{
    if (!isShowable() || m_data.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(m_data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, m_kind == Kind::Png ? "png" : "jpeg");
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() * 4 > maxBytes)
        return {};
    return reader.read();
}

// A goal size in twips wins over the image's own size: 3000 twips gives 200 pixels, then the scale
// applies.
QSizeF Picture::displaySize(const QImage &image) const
{
    const double width = m_goalWidth > 0 ? m_goalWidth / kTwipsPerPixel : image.width();
    const double height = m_goalHeight > 0 ? m_goalHeight / kTwipsPerPixel : image.height();
    return {scaled(width, m_scaleX), scaled(height, m_scaleY)};
}

} // namespace rtf
