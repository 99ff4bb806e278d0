// The tray icon, minimize to tray, the window options and the layout of the editing area.
#include "platform/rich_text_box.h"
#include "tests/support/form_fixture.h"
#include "window/sys_tray.h"
#include "window/window_options.h"

#include <QAction>
#include <QMenu>
#include <QTest>

// Each test makes its own FormFixture, so the recording tray and the scripted message box start
// empty every time.
class TestWindow : public QObject
{
    Q_OBJECT
private slots:
    void tipField_data();
    void tipField();
    void minimize_data();
    void minimize();
    void mouseCodes_data();
    void mouseCodes();
    void restoreFromIcon_data();
    void restoreFromIcon();
    void secondStart_data();
    void secondStart();
    void trayExit_data();
    void trayExit();
    void minimizeToggleOnlyMovesMark();
    void layout_data();
    void layout();
    void centerLargerThanScreen();
    void centerLeavesMaximizedAlone();
    void resizeToDefaultKeepsCorner();
    void alwaysOnTop();
};

void TestWindow::tipField_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    // trayTipField always gives 64 characters: a longer caption is cut to 64, and a shorter one is
    // followed by a NUL and spaces up to the end.
    QTest::newRow("unchanged") << "Penmarl! 2000" << "Penmarl! 2000";
    QTest::newRow("changed") << "Penmarl! 2000 *" << "Penmarl! 2000 *";
    QTest::newRow("70 characters") << QString(70, 'x') << QString(64, 'x');
    QTest::newRow("63 characters") << QString(63, 'y') << QString(63, 'y');
}

void TestWindow::tipField()
{
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    const QString field = trayTipField(caption);
    QCOMPARE(field.size(), 64);
    // shownTip recovers the caption, cut to 64 characters.
    QCOMPARE(shownTip(field), shown);
    // For a 13-character caption, position 13 holds the NUL and positions 14 to 63 hold 50 spaces;
    // a caption of 64 or more has no room for either.
    if (caption.size() < 64) {
        QCOMPARE(field.at(caption.size()), QChar(0));
        QCOMPARE(field.mid(caption.size() + 1), QString(63 - caption.size(), ' '));
    }
}

void TestWindow::minimize_data()
{
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("trayAvailable");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("inTray");
    // Only with the option on and a tray on the desktop does minimizing hide the window into the
    // tray.
    QTest::newRow("option on") << true << true << false << true;
    QTest::newRow("option on, changed notes") << true << true << true << true;
    QTest::newRow("option off") << false << true << false << false;
    QTest::newRow("no tray on the desktop") << true << false << false << false;
}

void TestWindow::minimize()
{
    QFETCH(bool, option);
    QFETCH(bool, trayAvailable);
    QFETCH(bool, changed);
    QFETCH(bool, inTray);
    FormFixture fixture;
    fixture.tray.available = trayAvailable;
    Form1 &form = fixture.create();
    form.MinimizeMNU->setChecked(option);
    if (changed)
        form.setModifiedMarker();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // State codes match WindowState: 0 normal, 1 minimized, 2 maximized, as secondStart's rows
    // show.
    form.setWindowStateCode(1);
    // QTRY_COMPARE polls, since the move into the tray may come after the call returns.
    QTRY_COMPARE(fixture.tray.present, inTray);
    QTRY_COMPARE(form.isVisible(), !inTray);
    QCOMPARE(form.WindowState(), 1);
    if (inTray) {
        QCOMPARE(fixture.tray.tip, changed ? QStringLiteral("Penmarl! 2000 *") : QStringLiteral("Penmarl! 2000"));
        // The record handed to the tray keeps these fixed values whatever the caption.
        QCOMPARE(form.sysTray.record().cbSize, 88u);
        QCOMPARE(form.sysTray.record().uID, 1u);
        QCOMPARE(form.sysTray.record().uFlags, 7u);
        QCOMPARE(form.sysTray.record().uCallbackMessage, 0x0200u);
        // The tip is fixed when the icon is added.
        form.clearModifiedMarker();
        QCOMPARE(fixture.tray.tip, changed ? QStringLiteral("Penmarl! 2000 *") : QStringLiteral("Penmarl! 2000"));
    }
}

void TestWindow::mouseCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("restores");
    QTest::addColumn<bool>("menu");
    // Only left button up restores and only right button up opens the menu; the down, move and
    // double-click codes do nothing.
    QTest::newRow("0x0202 left up") << 0x0202 << true << false;
    QTest::newRow("0x0205 right up") << 0x0205 << false << true;
    QTest::newRow("0x0200 move") << 0x0200 << false << false;
    QTest::newRow("0x0201 left down") << 0x0201 << false << false;
    QTest::newRow("0x0203 double click") << 0x0203 << false << false;
    QTest::newRow("0x0204 right down") << 0x0204 << false << false;
    QTest::newRow("0x0206 right double click") << 0x0206 << false << false;
}

void TestWindow::mouseCodes()
{
    QFETCH(int, code);
    QFETCH(bool, restores);
    QFETCH(bool, menu);
    FormFixture fixture;
    Form1 &form = fixture.create();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.setWindowStateCode(1);
    QTRY_VERIFY(fixture.tray.present);

    fixture.tray.send(code);
    // Plain QCOMPARE: restoring removes the icon and shows the window before send returns.
    QCOMPARE(fixture.tray.present, !restores);
    QCOMPARE(form.isVisible(), restores);
    // The menu's showing is polled, then it is hidden so it does not stay open past the test.
    QTRY_COMPARE(form.MNU->isVisible(), menu);
    form.MNU->hide();
}

void TestWindow::restoreFromIcon_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("left button on the icon") << false;
    QTest::newRow("Restore in the tray menu") << true;
}

void TestWindow::restoreFromIcon()
{
    QFETCH(bool, fromMenu);
    FormFixture fixture;
    Form1 &form = fixture.create();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Maximized first, the window still comes back from the tray in the normal state, 0.
    form.setWindowStateCode(2);
    form.setWindowStateCode(1);
    QTRY_VERIFY(fixture.tray.present);

    if (fromMenu)
        form.Item1->trigger();
    else
        fixture.tray.send(0x0202);
    QVERIFY(!fixture.tray.present);
    QVERIFY(form.isVisible());
    QCOMPARE(form.WindowState(), 0);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The editing area is the window less 690 in height and 120 in width, as layout checks.
    QTRY_COMPARE(form.RichTextBox1->Height(), int(form.Height()) - 690);
    QCOMPARE(form.RichTextBox1->Width(), int(form.Width()) - 120);
}

void TestWindow::secondStart_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("toTray");
    QTest::addColumn<int>("after");
    // after is the WindowState code: a minimized window returns to what it was before, normal or
    // maximized, and one in the tray comes back normal.
    QTest::newRow("shown") << int(Qt::WindowNoState) << false << 0;
    QTest::newRow("shown maximized") << int(Qt::WindowMaximized) << false << 2;
    QTest::newRow("minimized") << int(Qt::WindowMinimized) << false << 0;
    QTest::newRow("minimized from maximized") << int(Qt::WindowMinimized | Qt::WindowMaximized) << false << 2;
    QTest::newRow("in the tray") << int(Qt::WindowMinimized) << true << 0;
}

// A second start brings the window forward as it was before it was minimized; a shown window
// keeps its state.
void TestWindow::secondStart()
{
    QFETCH(int, before);
    QFETCH(bool, toTray);
    QFETCH(int, after);
    FormFixture fixture;
    Form1 &form = fixture.create();
    form.MinimizeMNU->setChecked(toTray);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Minimized together with Maximized is a minimized window that remembers it was maximized.
    form.setWindowState(Qt::WindowStates(before));
    if (toTray)
        QTRY_VERIFY(fixture.tray.present);

    // Whatever the state before, the window ends up shown and no icon is left.
    form.comeForward();
    QVERIFY(form.isVisible());
    QCOMPARE(form.WindowState(), after);
    QVERIFY(!fixture.tray.present);
}

void TestWindow::trayExit_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    // Answers are message-box codes (6 yes, 7 no, 2 cancel); with unchanged notes nothing is
    // asked, so the queued answer goes unread.
    QTest::newRow("unchanged notes") << false << 0 << true;
    QTest::newRow("changed, yes") << true << 6 << true;
    QTest::newRow("changed, no") << true << 7 << true;
    QTest::newRow("changed, cancel") << true << 2 << false;
}

void TestWindow::trayExit()
{
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    FormFixture fixture;
    Form1 &form = fixture.create();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Typing a character marks the notes changed, so exiting asks whether to save.
    if (changed)
        QTest::keyClicks(form.RichTextBox1, "x");
    form.setWindowStateCode(1);
    QTRY_VERIFY(fixture.tray.present);
    fixture.messageBox.answers.enqueue(answer);

    form.SysTrayExitMNU->trigger();
    QCOMPARE(fixture.messageBox.asked.size(), changed ? 1 : 0);
    // Cancelled, the icon stays so the hidden window can still be reached.
    QCOMPARE(fixture.tray.present, !closed);
    // The settings file is written only when the window really closes.
    QCOMPARE(QFile::exists(fixture.path("Penmarl!.ini")), closed);
}

void TestWindow::minimizeToggleOnlyMovesMark()
{
    FormFixture fixture;
    Form1 &form = fixture.create();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect before = form.geometry();
    // Unchecking and checking again changes only the mark; state and geometry stay, and no icon
    // appears.
    form.MinimizeMNU->trigger();
    QVERIFY(!form.MinimizeMNU->isChecked());
    form.MinimizeMNU->trigger();
    QVERIFY(form.MinimizeMNU->isChecked());
    QCOMPARE(form.WindowState(), 0);
    QCOMPARE(form.geometry(), before);
    QVERIFY(!fixture.tray.present);
}

void TestWindow::layout_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<QSize>("area");
    // The area is the window less 120 wide and 690 high, so 6135 by 3585 gives 6015 by 2895;
    // exactly at a margin it is 0, and one below gives the margin itself (689 high gives 690).
    QTest::newRow("design size") << 6135.0f << 3585.0f << QSize(6015, 2895);
    QTest::newRow("exactly 690 high") << 6135.0f << 690.0f << QSize(6015, 0);
    QTest::newRow("689 high") << 6135.0f << 689.0f << QSize(6015, 690);
    QTest::newRow("exactly 120 wide") << 120.0f << 3585.0f << QSize(0, 2895);
    QTest::newRow("119 wide") << 119.0f << 3585.0f << QSize(120, 2895);
}

void TestWindow::layout()
{
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(QSize, area);
    QCOMPARE(editingAreaSize(width, height), area);
}

void TestWindow::centerLargerThanScreen()
{
    // Centering halves the difference: (19200 - 6135) / 2 = 6532.5 and (12000 - 3585) / 2 =
    // 4207.5; a larger window gets negative offsets, (6000 - 8000) / 2 = -1000.
    QCOMPARE(centeredPosition(QSizeF(19200, 12000), QSizeF(6135, 3585)), QPointF(6532.5, 4207.5));
    QCOMPARE(centeredPosition(QSizeF(6000, 3000), QSizeF(8000, 4000)), QPointF(-1000, -500));

    FormFixture fixture;
    Form1 &form = fixture.create();
    const QSize screen = fixture.screen.sizeTwips();
    // 3000 wider than the screen centres at -1500 across, within 15 to allow for whole-pixel
    // rounding.
    form.setWidth(float(screen.width() + 3000));
    form.setHeight(float(screen.height() + 1500));
    form.CenterMNU->trigger();
    QVERIFY(qAbs(form.Left() - -1500.0f) <= 15);
    QVERIFY(form.Top() < 0);
}

void TestWindow::centerLeavesMaximizedAlone()
{
    FormFixture fixture;
    Form1 &form = fixture.create();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Center on a maximized window leaves its state, its geometry and its normal geometry
    // untouched.
    form.setWindowStateCode(2);
    QTRY_COMPARE(form.WindowState(), 2);
    const QRect maximized = form.geometry();
    const QRect normal = form.normalGeometry();
    form.CenterMNU->trigger();
    QCOMPARE(form.WindowState(), 2);
    QCOMPARE(form.geometry(), maximized);
    QCOMPARE(form.normalGeometry(), normal);
}

void TestWindow::resizeToDefaultKeepsCorner()
{
    FormFixture fixture;
    Form1 &form = fixture.create();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.setWidth(9000);
    form.setHeight(6000);
    // Resize returns to the design size 6135 by 3585 with the top-left corner kept, and the
    // editing area follows to 6015 by 2895.
    form.Move(1500, 1200);
    const QPoint corner = form.pos();
    form.ResizeMNU->trigger();
    QCOMPARE(form.Width(), 6135.0f);
    QCOMPARE(form.Height(), 3585.0f);
    QCOMPARE(form.pos(), corner);
    QTRY_COMPARE(form.RichTextBox1->Width(), 6015);
    QCOMPARE(form.RichTextBox1->Height(), 2895);
}

void TestWindow::alwaysOnTop()
{
    FormFixture fixture;
    Form1 &form = fixture.create();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Always-on-top disables About and sets the stays-on-top hint; visibility is checked each time
    // because changing a Qt widget's window flags hides it.
    form.AlwaysOnTopMNU->trigger();
    QVERIFY(form.AlwaysOnTopMNU->isChecked());
    QVERIFY(!form.AboutMNU->isEnabled());
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(form.isVisible());
    form.AlwaysOnTopMNU->trigger();
    QVERIFY(!form.AlwaysOnTopMNU->isChecked());
    QVERIFY(form.AboutMNU->isEnabled());
    QVERIFY(!(form.windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(form.isVisible());
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
