// The Help menu: the About box (or the poem window) and the web site.
#include "app/main_window.h"

#include "about/about_command.h"
#include "platform/rich_text_box.h"

#include <QAction>

void Form1::connectHelpHandlers()
{
    onClick(AboutMNU, &Form1::AboutMNU_Click);
    onClick(WebsiteMNU, &Form1::WebsiteMNU_Click);
}

void Form1::AboutMNU_Click()
{
    showAbout(RichTextBox1->SelText(), this);
}

void Form1::WebsiteMNU_Click()
{
    openWebsite(*m_services.shell);
}
