#pragma once

#include <QString>

// The system clipboard, plain text only. Text put there has the desktop's own line breaks.
class ClipboardService
{
public:
    virtual ~ClipboardService() = default;
    virtual void clear() = 0;
    virtual void setText(const QString &text) = 0;
    // The clipboard's plain text, or "" when it holds none.
    virtual QString text() const = 0;
};

class QtClipboard : public ClipboardService
{
public:
    void clear() override;
    void setText(const QString &text) override;
    QString text() const override;
};
