#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <string_view>

namespace rtf {

// One \pict group: its kind, sizes and data, as hex digits or \bin bytes.
class Picture
{
public:
    enum class Kind { Unknown, Png, Jpeg, Wmf, Emf, Dib, Bitmap, MacPict, Os2Metafile };

    void reset() { *this = Picture(); }
    void setKind(Kind kind) { m_kind = kind; }
    void setGoalWidth(int twips) { m_goalWidth = twips; }
    void setGoalHeight(int twips) { m_goalHeight = twips; }
    void setScaleX(int percent) { m_scaleX = percent; }
    void setScaleY(int percent) { m_scaleY = percent; }
    void appendHex(std::string_view digits);
    void appendBinary(std::string_view bytes) { m_data.append(bytes.data(), qsizetype(bytes.size())); }

    // The PNG or JPEG file as it was embedded.
    const QByteArray &data() const { return m_data; }
    // PNG and JPEG are what the document can show.
    bool isShowable() const { return m_kind == Kind::Png || m_kind == Kind::Jpeg; }
    // What a picture of this kind is called when it has to be left out.
    QString kindName() const;
    // Decodes the picture unless it would take more than maxBytes of memory; a null image when
    // the data is broken or too large.
    QImage decode(qint64 maxBytes) const;
    // The size to show the image at, in pixels at 96 dpi.
    QSizeF displaySize(const QImage &image) const;

private:
    Kind m_kind = Kind::Unknown;
    int m_goalWidth = 0;
    int m_goalHeight = 0;
    int m_scaleX = 100;
    int m_scaleY = 100;
    int m_pendingNibble = -1;
    QByteArray m_data;
};

} // namespace rtf
