#pragma once

#include <QString>

// The folder that holds the notes and settings files: the program's own folder when either
// file already lies there (a portable copy), otherwise the user's application data folder
// (on Linux ~/.local/share/Penmarl), created when missing.
QString locateDataFolder(const QString &programFolder);
