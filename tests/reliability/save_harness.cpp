// Saves a growing note again and again until it is killed: generation k of the note is the
// lines "line 1" to "line k". After each save of the notes and of the settings it prints the
// generation, so the test knows what may be on disk when it kills the process.
#include "app/main_window.h"
#include "platform/rich_text_box.h"
#include "tests/support/form_fixture.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    FormFixture fixture;
    Form1 &form = fixture.create(true, QString::fromLocal8Bit(argv[1]));
    const int start = form.RichTextBox1->Text().count(QLatin1String("line "));
    for (int generation = start + 1;; ++generation) {
        form.RichTextBox1->setSelStart(form.RichTextBox1->TextLength());
        form.RichTextBox1->setSelText((generation > 1 ? QStringLiteral("\r\n") : QString())
                                      + QStringLiteral("line %1 %2").arg(generation).arg(QString(generation % 97, 'x')));
        form.SaveMNU_Click();
        form.RichTextBox1->setBackColor(generation);
        form.writeSettings();
        std::printf("%d\n", generation);
        std::fflush(stdout);
    }
}
