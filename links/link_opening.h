#pragma once

#include <QString>

class ShellService;

// The click on the editing area: hands the word last under the mouse to the desktop with the
// verb "Open" when it is a link: a prefixed link as it stands, a mail address as
// "mailto:" + word. Anything else opens nothing.
void openLink(ShellService &shell, const QString &currentLink);
