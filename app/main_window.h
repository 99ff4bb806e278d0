#pragma once

#include <QMainWindow>

#include "platform/common_dialog.h"
#include "platform/services.h"
#include "window/sys_tray.h"

class QAction;
class QMenu;
class QTimer;
class RichTextBox;

// The main window: the editing area, the menu tree and the program's own fields.
//
// Its lengths are twips. Width and Height report the client area plus the frame allowances of
// 120 and 690 twips, so the design-time window of 6135 x 3585 twips has a client area of
// 6015 x 2895 twips that the editing area fills; Left and Top are the frame's position.
class Form1 : public QMainWindow
{
    Q_OBJECT
public:
    static const QString Caption;
    static const QString ChangedCaption;
    static constexpr int DesignWidth = 6135;
    static constexpr int DesignHeight = 3585;
    static constexpr int FrameWidthAllowance = 120;
    static constexpr int FrameHeightAllowance = 690;

    Form1(const Services &services, const QString &dataFolder, QWidget *parent = nullptr);
    ~Form1() override;

    // Start-up: the running copy, the notes file, the settings or the defaults, the link pointer,
    // the link pass and the caret at the end. Call once before the window is first shown.
    // False when another copy runs and was brought forward: this one must end, unshown.
    bool Form_Load();
    // Reads the settings file and applies it; what is missing or unreadable keeps its default.
    void LoadConfig();
    // Writes the settings file; false (and the user told) when it could not be written.
    bool writeSettings();
    // A second start: the window comes back as it was before it was minimized (or hidden in the
    // tray), maximized too, and to the front; a shown window keeps its state.
    void comeForward(const QString &activationToken = QString());
    // The system ends the program and waits for no answer: changed notes are saved rather than
    // lost, the settings written, and the program ends.
    void endAsTheSystemAsks();

    QString notesPath() const;
    QString settingsPath() const;

    // The modified marker is the caption.
    bool notesChanged() const;
    void setModifiedMarker();
    void clearModifiedMarker();

    // Geometry in twips.
    int twipsPerPixelX() const;
    int twipsPerPixelY() const;
    float Left() const;
    float Top() const;
    float Width() const;
    float Height() const;
    void setLeft(float twips);
    void setTop(float twips);
    void setWidth(float twips);
    void setHeight(float twips);
    void Move(float left, float top);
    // 0 normal, 1 minimized, 2 maximized.
    int WindowState() const;
    void setWindowStateCode(int state);

    bool File_Exists(const QString &filename) const;

    // The program's own fields.
    QString confirmationAnswer() const { return m_confirmationAnswer; }
    qint16 autosaveTicks() const { return m_autosaveTicks; }
    QString CurrentLink;

    // Menu and timer handlers.
    void SaveMNU_Click();
    void RevertMNU_Click();
    void AutosaveMNU_Click();
    void Timer1_Timer();
    void ExitMNU_Click();
    void Item1_Click();
    void SysTrayExitMNU_Click();
    void MinimizeMNU_Click();
    void AlwaysOnTopMNU_Click();
    void CenterMNU_Click();
    void ResizeMNU_Click();
    void CopyMNU_Click();
    void CutMNU_Click();
    void PasteMNU_Click();
    void DeleteMNU_Click();
    void SelectAllMNU_Click();
    void ClearClipboardMNU_Click();
    void ClearNotesMNU_Click();
    void TimeMNU_Click();
    void DateMNU_Click();
    void ForegroundMNU_Click();
    void BackgroundMNU_Click();
    void BulletsMNU_Click();
    void FontMNU_Click();
    void PrintMNU_Click();
    void AboutMNU_Click();
    void RichTextBox1_MouseMove(int button, int shift, float x, float y);
    void RichTextBox1_Click();
    void RichTextBox1_MouseDown(int button, int shift, float x, float y);
    void RichTextBox1_KeyDown(int &keyCode, int shift);
    void WebsiteMNU_Click();
    // A mouse message of the tray icon: 0x0202 restores, 0x0205 pops up the tray menu.
    void trayMouseMessage(int code);

    modSysTray sysTray;

    // Controls.
    RichTextBox *RichTextBox1 = nullptr;
    QTimer *Timer1 = nullptr;
    CommonDialog CommonDialog1;

    // The menu tree; MNU, ColorMNU and StyleMNU never show in the menu bar.
    QMenu *MNU = nullptr;
    QAction *Item1 = nullptr, *sep1 = nullptr, *SysTrayExitMNU = nullptr;
    QMenu *FileMNU = nullptr;
    QAction *SaveMNU = nullptr, *RevertMNU = nullptr, *PrintMNU = nullptr, *sep2 = nullptr,
            *ExitMNU = nullptr;
    QMenu *EditMNU = nullptr;
    QAction *CopyMNU = nullptr, *CutMNU = nullptr, *PasteMNU = nullptr, *DeleteMNU = nullptr,
            *SelectAllMNU = nullptr, *sep3 = nullptr, *ClearClipboardMNU = nullptr,
            *ClearNotesMNU = nullptr;
    QMenu *InsertMNU = nullptr;
    QAction *TimeMNU = nullptr, *DateMNU = nullptr;
    QMenu *TextMNU = nullptr;
    QAction *ForegroundMNU = nullptr, *BackgroundMNU = nullptr, *sep6 = nullptr,
            *BulletsMNU = nullptr, *FontMNU = nullptr;
    QMenu *ColorMNU = nullptr;
    QAction *RedMNU = nullptr, *BlueMNU = nullptr, *GreenMNU = nullptr, *BlackMNU = nullptr,
            *CyanMNU = nullptr, *YellowMNU = nullptr, *OrangeMNU = nullptr, *PurpleMNU = nullptr,
            *GrayMNU = nullptr, *PinkMNU = nullptr;
    QMenu *StyleMNU = nullptr;
    QAction *NormalMNU = nullptr, *BoldMNU = nullptr, *ItalicMNU = nullptr,
            *StrikethruMNU = nullptr, *UnderlineMNU = nullptr, *sep5 = nullptr;
    QMenu *ProgramMNU = nullptr;
    QAction *AlwaysOnTopMNU = nullptr, *AutosaveMNU = nullptr, *CenterMNU = nullptr,
            *ResizeMNU = nullptr, *MinimizeMNU = nullptr;
    QMenu *HelpMNU = nullptr;
    QAction *WebsiteMNU = nullptr, *AboutMNU = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createControls();
    void createTrayMenu();
    void createFileMenu();
    void createEditMenu();
    void createTextMenu();
    void createColorMenu();
    void createStyleMenu();
    void createOptionsMenu();
    void createHelpMenu();
    QAction *addItem(QMenu *menu, const char *name, const QString &caption);
    QAction *addSeparator(QMenu *menu, const char *name);
    QMenu *addMenu(const char *name, const QString &caption, bool shownInMenuBar);
    void onClick(QAction *action, void (Form1::*handler)());
    void connectHandlers();

    // Loads the notes file into the editing area; a file that could not be read whole is
    // copied aside first and the user told where. False when nothing could be read.
    bool loadNotes();
    // Writes the notes file; reports a failure to the user (an autosave failure once in a row).
    bool writeNotes(bool fromAutosave);
    void reportSaveFailure(const QString &error);
    void Form_Resize();
    void applyDefaults();
    void installLinkPointer();
    // Colours the links of the loaded notes: mail addresses first, then each prefix.
    void runStartupLinkPass();
    void centerWindow();
    void removeTrayIcon();
    void minimizeToTray();
    void connectWindowHandlers();
    void connectHelpHandlers();
    void connectCommandHandlers();
    void connectLinkHandlers();
    void markIf(bool changed);
    // The close question and what follows it; false when the close is cancelled.
    bool QueryUnload();
    void commitData(class QSessionManager &manager);
    // Nobody can be asked: the notes are saved if changed, then the settings written.
    void saveWithoutAsking();
    // Shows the window in that state, to the front and with the caret, and takes the tray icon
    // away.
    void bringBack(Qt::WindowStates state);
    int menuBarHeight() const;

    Services m_services;
    QString m_dataFolder;
    QWidget *m_clientArea = nullptr;
    QString m_confirmationAnswer;
    qint16 m_autosaveTicks = 0;
    bool m_autosaveFailing = false;
    // The notes file could be neither read nor kept aside: do not write over it.
    bool m_notesFileGuarded = false;
    bool m_reportingSaveFailure = false;
    bool m_closing = false;
};
