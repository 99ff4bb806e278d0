#pragma once

#include "about/tool_dialog.h"

// The poem window, captioned "The Raven": the poem in Text1 beside the picture Image1.
class Form777 : public ToolDialog
{
    Q_OBJECT
public:
    explicit Form777(QWidget *owner = nullptr);
};
