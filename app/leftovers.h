#pragma once

#include <QStringList>

// Removes what interrupted saves left beside these files: a save writes a new file named as the
// file, a dot and six letters, and renames it over the file; a program killed in between leaves
// it behind. Only regular files with exactly such a name go; anything else stays. Call it only
// while no other copy of the program can be saving to the same folder. Returns the paths removed.
QStringList removeSaveLeftovers(const QStringList &filePaths);
