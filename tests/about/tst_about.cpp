/*
 * Exercises the About command and its two windows, the about box Form2 and the poem window
 * Form777, which one opening depending on the selected text; it also checks the version text, the
 * program icon and pointer, and the website and documentation addresses. Each data-driven slot
 * pairs a _data table with a check that fetches one row at a time. Window tests either build a
 * form directly through makeWindow or go through showAbout, whose window is reached by a
 * zero-delay timer queued before the call. Layout is checked in twips by multiplying pixel
 * geometry by the form's twips-per-pixel factors.
 */
#include "about/about_box.h"
#include "about/about_command.h"
#include "about/poem_window.h"
#include "about/program_resources.h"
#include "tests/support/doubles.h"
#include "version.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

// Reads the poem from the resource system. An empty array means the resource could not be opened,
// and poemLayout rejects that before it looks at any line.
QByteArray poemBytes()
{
    QFile file(QStringLiteral(":/raven.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds the window under test by name. Only the exact name Form777 gives the poem window; any
// other name, a misspelling included, falls back to the about box Form2.
std::unique_ptr<ToolDialog> makeWindow(const QString &name)
{
    if (name == QLatin1String("Form777"))
        return std::make_unique<Form777>();
    return std::make_unique<Form2>();
}

// Runs showAbout and, once its window is up, hands the window to `inspect`, which must close it.
void showAboutAndInspect(const QString &selectedText, const std::function<void(QWidget *)> &inspect)
{
    // The timer is queued before showAbout and fires only once an event loop runs. The checks made
    // after showAbout returns rely on it firing while showAbout's window is up, when
    // activeModalWidget is that window. If nothing is modal at that moment, inspect receives null.
    // The lambda copies inspect so it does not depend on the caller's argument.
    QTimer::singleShot(0, qApp, [inspect] { inspect(QApplication::activeModalWidget()); });
    showAbout(selectedText, nullptr);
}

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void versionText_data();
    void versionText();
    void aboutBoxTexts();
    void layoutInTwips_data();
    void layoutInTwips();
    void windowSettings_data();
    void windowSettings();
    void coolClosesAndDeletesTheBox();

    void isPoemKey_data();
    void isPoemKey();
    void showAboutPicksTheWindow_data();
    void showAboutPicksTheWindow();
    void openingTwiceBuildsTheBoxAnew();

    void poemLayout();
    void poemWindowContent();

    void programResources();

    void openWebsiteHandsTheAddressToTheShell();
    void websiteAddressIsRealByDefault();
    void documentationAddress_data();
    void documentationAddress();
};

void TestAbout::initTestCase()
{
    // Test mode points QStandardPaths at test-only locations, so no slot reads or writes the
    // user's real settings or data folders.
    QStandardPaths::setTestModeEnabled(true);
}

void TestAbout::versionText_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("expected");

    // versionText puts minor and revision side by side after the dot, with no separator. So 3, 1,
    // 4 gives 3.14 and 12, 10, 205 gives 12.10205, and zeros give 0.00: each part prints as its
    // plain decimal.
    QTest::newRow("this release") << 3 << 1 << 4 << "Version 3.14";
    QTest::newRow("all zero") << 0 << 0 << 0 << "Version 0.00";
    QTest::newRow("numbers of several digits") << 12 << 10 << 205 << "Version 12.10205";
}

void TestAbout::versionText()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, expected);
    // The leading :: selects the free function rather than this slot of the same name.
    QCOMPARE(::versionText(major, minor, revision), expected);
}

void TestAbout::aboutBoxTexts()
{
    Form2 box;
    QCOMPARE(box.windowTitle(), QStringLiteral("About"));
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Penmarl! 2000"));
    // Set from the build's version when the box loads, not left at its design-time "Version".
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("Label2"))->text(),
        ::versionText(PENMARL_VERSION_MAJOR, PENMARL_VERSION_MINOR, PENMARL_VERSION_REVISION));
    // Pins this build's version numbers to the current release. Changing version.h makes this fail
    // until the expected string is updated.
    QCOMPARE(::versionText(PENMARL_VERSION_MAJOR, PENMARL_VERSION_MINOR, PENMARL_VERSION_REVISION),
        QStringLiteral("Version 3.14"));
    QCOMPARE(box.findChild<QPushButton *>(QStringLiteral("Command1"))->text(), QStringLiteral("&Cool!"));
    // Each label must be wide enough for its text in its own font. A longer version string or a
    // font change that clips the text fails here, and the failure message names the label.
    for (const char *name : { "Label1", "Label2" }) {
        const QLabel *label = box.findChild<QLabel *>(QLatin1String(name));
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width(), name);
    }
    // A null pixmap has size 0 by 0, so this also fails when the picture did not load.
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("Image1"))->pixmap().size(), QSize(61, 31));
}

void TestAbout::layoutInTwips_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("twips");

    // An empty control name stands for the form itself, measured as its client size from the
    // origin.
    QTest::newRow("About box client area") << "Form2"
                                           << "" << QRect(0, 0, 2505, 1170);
    QTest::newRow("About box Label1") << "Form2"
                                      << "Label1" << QRect(120, 120, 1215, 255);
    QTest::newRow("About box Label2") << "Form2"
                                      << "Label2" << QRect(120, 360, 1215, 255);
    QTest::newRow("About box Image1") << "Form2"
                                      << "Image1" << QRect(1440, 120, 915, 465);
    QTest::newRow("About box Command1") << "Form2"
                                        << "Command1" << QRect(1440, 720, 975, 375);
    QTest::newRow("poem window client area") << "Form777"
                                             << "" << QRect(0, 0, 8085, 2100);
    QTest::newRow("poem window Text1") << "Form777"
                                       << "Text1" << QRect(0, 0, 5775, 2100);
    QTest::newRow("poem window Image1") << "Form777"
                                        << "Image1" << QRect(5760, 0, 2325, 2100);
}

void TestAbout::layoutInTwips()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QRect, twips);

    // Each expected rectangle is the pixel geometry scaled by the form's factors. For example, at
    // 15 twips per pixel, the about box's 2505 by 1170 twips is 167 by 78 pixels. Twips values
    // that are not exact multiples of the factor can never match.
    const auto form = makeWindow(window);
    // findChild returns null for an unknown control name, which the QVERIFY below reports.
    QWidget *widget = control.isEmpty() ? form.get() : form->findChild<QWidget *>(control);
    QVERIFY(widget);
    // The form is measured by size() because its geometry() carries its position on the screen.
    // Child controls use geometry(), which is relative to their parent.
    const QRect pixels = control.isEmpty() ? QRect(QPoint(0, 0), form->size()) : widget->geometry();
    const int x = form->twipsPerPixelX();
    const int y = form->twipsPerPixelY();
    QCOMPARE(QRect(pixels.x() * x, pixels.y() * y, pixels.width() * x, pixels.height() * y), twips);
}

void TestAbout::windowSettings_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");

    QTest::newRow("About box") << "Form2"
                               << "About";
    QTest::newRow("poem window") << "Form777"
                                 << "The Raven";
}

void TestAbout::windowSettings()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);

    const auto form = makeWindow(window);
    QCOMPARE(form->windowTitle(), caption);
    const Qt::WindowFlags flags = form->windowFlags();
    // WindowType_Mask separates the window type from the hint flags, so the type must be exactly
    // Qt::Tool.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes keep the window from being resized, alongside the fixed-size
    // hint.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QVERIFY(form->isModal());
    QVERIFY(form->testAttribute(Qt::WA_DeleteOnClose));

    // The window must sit centred on its own screen within two pixels, summed over both axes,
    // which allows for rounding when odd sizes are halved. The failure message prints the actual
    // centre.
    const QPoint screenCentre = form->screen()->geometry().center();
    QVERIFY2((form->geometry().center() - screenCentre).manhattanLength() <= 2,
        qPrintable(QStringLiteral("window centre %1,%2")
                       .arg(form->geometry().center().x())
                       .arg(form->geometry().center().y())));
}

void TestAbout::coolClosesAndDeletesTheBox()
{
    // The QPointer turns null once the box is deleted. With WA_DeleteOnClose, closing defers
    // deletion to the event loop, and QTRY_VERIFY keeps processing events until the deletion
    // happens or the timeout passes.
    QPointer<Form2> box = new Form2;
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    QTRY_VERIFY(box.isNull());
}

void TestAbout::isPoemKey_data()
{
    QTest::addColumn<QString>("selText");
    QTest::addColumn<bool>("expected");

    // Only the exact word with this capitalisation is accepted. Another case, a blank on either
    // side, punctuation or a trailing line break rejects it, and empty text is rejected too.
    QTest::newRow("the word") << "Nevermore" << true;
    QTest::newRow("lower case") << "nevermore" << false;
    QTest::newRow("trailing blank") << "Nevermore " << false;
    QTest::newRow("leading blank") << " Nevermore" << false;
    QTest::newRow("exclamation mark") << "Nevermore!" << false;
    QTest::newRow("line break after") << "Nevermore\r\n" << false;
    QTest::newRow("empty") << "" << false;
}

void TestAbout::isPoemKey()
{
    QFETCH(QString, selText);
    QFETCH(bool, expected);
    QCOMPARE(::isPoemKey(selText), expected);
}

void TestAbout::showAboutPicksTheWindow_data()
{
    QTest::addColumn<QString>("selectedText");
    QTest::addColumn<QString>("caption");

    // The poem window opens only for the exact key. Every near miss, like an empty selection, gets
    // the about box.
    QTest::newRow("nothing selected") << ""
                                      << "About";
    QTest::newRow("the poem key") << "Nevermore"
                                  << "The Raven";
    QTest::newRow("lower case") << "nevermore"
                                << "About";
    QTest::newRow("trailing blank") << "Nevermore "
                                    << "About";
    QTest::newRow("exclamation mark") << "Nevermore!"
                                      << "About";
}

void TestAbout::showAboutPicksTheWindow()
{
    QFETCH(QString, selectedText);
    QFETCH(QString, caption);

    QString shown;
    QPointer<QWidget> window;
    // The window is held in a QPointer so its deletion can be checked after showAbout returns. If
    // no modal window appeared, shown stays empty and the comparison fails.
    showAboutAndInspect(selectedText, [&](QWidget *modal) {
        window = modal;
        if (!modal)
            return;
        shown = modal->windowTitle();
        modal->close();
    });
    QCOMPARE(shown, caption);
    // Gone as soon as the command returns: nothing of it survives to the next opening.
    QVERIFY(window.isNull());
}

void TestAbout::openingTwiceBuildsTheBoxAnew()
{
    const QString version
        = ::versionText(PENMARL_VERSION_MAJOR, PENMARL_VERSION_MINOR, PENMARL_VERSION_REVISION);
    // The first opening spoils its own Label2, and the second must still read the version. That
    // holds only if each opening builds a fresh box rather than showing one kept from before.
    for (int opening = 1; opening <= 2; ++opening) {
        QString label2;
        showAboutAndInspect(QString(), [&](QWidget *modal) {
            if (!modal)
                return;
            auto *label = modal->findChild<QLabel *>(QStringLiteral("Label2"));
            label2 = label->text();
            // Spoil this opening's box; the next opening must not show it.
            label->setText(QStringLiteral("spoilt"));
            // Clicking Cool closes the box, which lets showAbout return and the loop go on to the
            // next opening.
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        });
        QCOMPARE(label2, version);
    }
}

void TestAbout::poemLayout()
{
    // The resource must be non-empty plain printable ASCII with CR LF line ends, the final line
    // included.
    const QByteArray bytes = poemBytes();
    QVERIFY(!bytes.isEmpty());
    QVERIFY(bytes.endsWith("\r\n"));
    for (const char c : bytes)
        QVERIFY2(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7f), "plain printable ASCII only");

    // Splitting on LF leaves one empty piece after the final CR LF, which is removed here. Each of
    // the remaining 128 pieces still ends in its CR, which is checked and then chopped.
    QList<QByteArray> lines = bytes.split('\n');
    QCOMPARE(lines.takeLast(), QByteArray()); // after the last CR LF
    QCOMPARE(lines.size(), 128);
    for (QByteArray &line : lines) {
        QVERIFY2(line.endsWith('\r'), "every line ends with CR LF");
        line.chop(1);
        QVERIFY2(!line.contains('\r'), "no CR inside a line");
        // A line may have at most 78 characters and no trailing blank. The failure message is the
        // offending line itself.
        QVERIFY2(line.size() <= 78, line.constData());
        QVERIFY2(!line.endsWith(' '), line.constData());
    }

    QCOMPARE(lines.at(0), QByteArray("The Raven"));
    QVERIFY(lines.at(1).contains("Edgar Allan Poe"));
    QVERIFY(lines.at(2).isEmpty());
    // The layout is the title, an author line, a blank, then 18 stanzas of seven lines: five
    // unindented lines, an indented sixth and a blank seventh. The last stanza has no blank after
    // it. That gives 3 + 17 × 7 + 6 = 128 lines, so the file ends on stanza 18's sixth line.
    for (int stanza = 0; stanza < 18; ++stanza) {
        const int first = 3 + stanza * 7;
        for (int i = 0; i < 5; ++i)
            QVERIFY2(!lines.at(first + i).isEmpty() && lines.at(first + i).at(0) != ' ',
                qPrintable(QStringLiteral("stanza %1 line %2").arg(stanza + 1).arg(i + 1)));
        const QByteArray sixth = lines.at(first + 5);
        QVERIFY2(sixth.startsWith(' ') && !sixth.trimmed().isEmpty(),
            qPrintable(QStringLiteral("stanza %1 line 6 indented").arg(stanza + 1)));
        if (stanza < 17)
            QVERIFY2(lines.at(first + 6).isEmpty(),
                qPrintable(QStringLiteral("blank after stanza %1").arg(stanza + 1)));
    }
    QVERIFY(lines.at(3).startsWith("Once upon a midnight dreary"));
    // lines.last() is the last stanza's indented sixth line.
    QVERIFY(lines.last().contains("nevermore"));
}

void TestAbout::poemWindowContent()
{
    Form777 window;
    auto *text1 = window.findChild<QTextEdit *>(QStringLiteral("Text1"));
    QVERIFY(text1);
    // The text box must hold the poem with CR LF turned into LF, the line separator QTextEdit's
    // plain text uses. Latin-1 decoding leaves the ASCII bytes unchanged.
    QString expected = QString::fromLatin1(poemBytes());
    expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QCOMPARE(text1->toPlainText(), expected);
    QCOMPARE(text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(text1->isReadOnly());
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Image1"))->pixmap().size(), QSize(155, 140));
}

void TestAbout::programResources()
{
    const QList<QSize> sizes = programIcon().availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(32, 32)));

    // linkPointer must be a bitmap cursor with its hot spot at 13,5 on a 32 by 32 image. The pixel
    // checks below read at and around that point.
    const QCursor pointer = linkPointer();
    QCOMPARE(pointer.shape(), Qt::BitmapCursor);
    QCOMPARE(pointer.hotSpot(), QPoint(13, 5));
    const QImage image = pointer.pixmap().toImage();
    QCOMPARE(image.size(), QSize(32, 32));
    // The hot spot is on the fingertip's outline; the corners are see-through.
    QCOMPARE(image.pixelColor(13, 5), QColor(Qt::black));
    // The pixel just above the hot spot is transparent, so the hot spot lies on the top edge of
    // the outline in its column.
    QCOMPARE(image.pixelColor(13, 4).alpha(), 0);
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(image.pixelColor(31, 31).alpha(), 0);
}

void TestAbout::openWebsiteHandsTheAddressToTheShell()
{
    // RecordingShell stores each request instead of acting on it. The test expects exactly one
    // call: the open verb, the website address, "1" for both parameters and directory, and show
    // command 1.
    RecordingShell shell;
    openWebsite(shell);
    QCOMPARE(shell.calls.size(), 1);
    const RecordingShell::Call call = shell.calls.first();
    QCOMPARE(call.verb, QStringLiteral("open"));
    QCOMPARE(call.file, websiteAddress());
    QCOMPARE(call.parameters, QStringLiteral("1"));
    QCOMPARE(call.directory, QStringLiteral("1"));
    QCOMPARE(call.showCommand, 1);
}

void TestAbout::websiteAddressIsRealByDefault()
{
    // When the build defines a website, that exact address is used. Otherwise the address must be
    // a local file URL that points at an existing file.
    if (!QStringLiteral(PENMARL_WEBSITE).isEmpty()) {
        QCOMPARE(websiteAddress(), QStringLiteral(PENMARL_WEBSITE));
        return;
    }
    const QUrl address(websiteAddress());
    QVERIFY2(address.isLocalFile(), qPrintable(address.toString()));
    QVERIFY2(QFileInfo(address.toLocalFile()).isFile(), qPrintable(address.toString()));
}

void TestAbout::documentationAddress_data()
{
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");

    // documentationAddress must return, as a file URL, the first candidate in list order that is
    // an existing file. A folder does not count, and when none exists the first candidate is
    // returned anyway.
    const QStringList three { "installed/index.html", "beside/doc/index.html", "source/README.md" };
    QTest::newRow("installed page") << three << three << "installed/index.html";
    QTest::newRow("uninstalled build")
        << three << QStringList { "beside/doc/index.html", "source/README.md" } << "beside/doc/index.html";
    QTest::newRow("only the source tree")
        << three << QStringList { "source/README.md" } << "source/README.md";
    QTest::newRow("a folder is not a page")
        << three << QStringList { "source/README.md/" } << "installed/index.html";
    QTest::newRow("none exists") << three << QStringList() << "installed/index.html";
}

void TestAbout::documentationAddress()
{
    QFETCH(QStringList, candidates);
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString &name : existing) {
        const QString path = dir.filePath(name);
        // A trailing slash in the existing list creates a folder of that name instead of a file.
        if (name.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(path));
            continue;
        }
        // Parent folders are created first. The file is made by opening it for writing, which
        // leaves it empty, and it is closed when file goes out of scope.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QStringList paths;
    for (const QString &name : candidates)
        paths << dir.filePath(name);

    // The expected path is built with dir.filePath like the candidates, so both sides are file
    // URLs under the same temporary folder.
    QCOMPARE(::documentationAddress(paths), QUrl::fromLocalFile(dir.filePath(expected)).toString());
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
