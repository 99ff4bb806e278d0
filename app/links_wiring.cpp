// The link handlers of the editing area and the start-up link pass.
#include "app/main_window.h"

void Form1::installLinkPointer()
{
}

void Form1::runStartupLinkPass()
{
}
