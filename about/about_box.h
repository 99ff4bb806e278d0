#pragma once

#include "about/tool_dialog.h"

// "Version 3.14" for 3, 1, 4: no point between the minor number and the revision.
QString versionText(int major, int minor, int revision);

// The About box: the product's name, its version and a picture, closed with "&Cool!".
// Its controls are named Label1, Label2, Image1 and Command1.
class Form2 : public ToolDialog
{
    Q_OBJECT
public:
    explicit Form2(QWidget *owner = nullptr);

private:
    void load();
};
