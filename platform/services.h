#pragma once

class MessageBoxService;
class DialogService;
class ClipboardService;
class ShellService;
class TrayService;
class ScreenService;
class ClockService;
class RunningCopyService;
class PrinterService;

// The desktop services the main window uses, passed in by main() or by a test.
struct Services
{
    MessageBoxService *messageBox = nullptr;
    DialogService *dialogs = nullptr;
    ClipboardService *clipboard = nullptr;
    ShellService *shell = nullptr;
    TrayService *tray = nullptr;
    ScreenService *screen = nullptr;
    ClockService *clock = nullptr;
    RunningCopyService *runningCopy = nullptr;
    PrinterService *printer = nullptr;
};
