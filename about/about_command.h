#pragma once

#include <QString>

class QWidget;
class ShellService;

// True only for the selected text "Nevermore" exactly: same case, nothing around it.
bool isPoemKey(const QString &selText);

// The About command: the poem window for the poem key, else the About box. Either opens
// modally and is gone again when this returns.
void showAbout(const QString &selectedText, QWidget *owner);

// The product's web page: the address set at build time, or else the documentation installed
// with the program (in an uninstalled build, the copy beside the binary or in the source tree).
QString websiteAddress();

// The first of the candidate files that exists, as a file:// address; the first candidate
// when none exists.
QString documentationAddress(const QStringList &candidates);

// The Website command: hands the web page to the desktop.
void openWebsite(ShellService &shell);
