#pragma once

class QCursor;
class QIcon;

// The program's window icon, in the 16 and 32 pixel sizes drawn for it.
QIcon programIcon();

// The pointing hand shown over links: 32 x 32, hot spot at the tip of the index finger.
QCursor linkPointer();
