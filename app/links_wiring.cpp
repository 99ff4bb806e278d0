// The link handlers of the editing area and the start-up link pass.
#include "app/main_window.h"

#include "about/program_resources.h"
#include "platform/rich_text_box.h"

void Form1::installLinkPointer()
{
    RichTextBox1->setMouseIcon(linkPointer());
}

void Form1::runStartupLinkPass()
{
}
