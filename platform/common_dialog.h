#pragma once

#include <QString>

#include <optional>

class QWidget;

// What a font dialog offers and answers: face, size in points, and the four styles.
struct FontChoice
{
    QString name;
    float size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
    bool operator==(const FontChoice &) const = default;
};

// The desktop's colour and font dialogs. An empty answer means Cancel.
class DialogService
{
public:
    virtual ~DialogService() = default;
    // initial and the answer are 0x00BBGGRR colours.
    virtual std::optional<qint32> pickColor(qint32 initial, int flags) = 0;
    // flags: 1 screen fonts, 0x100 the effects (strike-through, underline, colour).
    virtual std::optional<FontChoice> pickFont(const FontChoice &initial, int flags) = 0;
};

class QtDialogs : public DialogService
{
public:
    std::optional<qint32> pickColor(qint32 initial, int flags) override;
    std::optional<FontChoice> pickFont(const FontChoice &initial, int flags) override;
};

// One dialog object shared by the colour and font commands; it keeps its properties between
// uses. With CancelError set, Cancel makes ShowColor/ShowFont fail (return false); without it
// they return true and leave the properties as they were.
class CommonDialog
{
public:
    explicit CommonDialog(DialogService &dialogs);

    bool CancelError = false;
    int Flags = 0;
    qint32 Color = 0;
    QString FontName;
    float FontSize = 0;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;

    [[nodiscard]] bool ShowColor();
    [[nodiscard]] bool ShowFont();

private:
    DialogService &m_dialogs;
};
