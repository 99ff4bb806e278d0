/*
 * Builds the window over the fixture's doubles and temporary folder, and reads and writes files
 * there by name.
 */
#include "tests/support/form_fixture.h"

#include <QFile>
#include <QStandardPaths>

FormFixture::FormFixture()
{
    QStandardPaths::setTestModeEnabled(true);
}

Form1 &FormFixture::create(bool load, const QString &folder)
{
    // The running-copy slot is left null; tests needing one build their own services.
    const Services services{&messageBox, &dialogs, &clipboard, &shell, &tray, &screen, &clock, nullptr};
    form = std::make_unique<Form1>(services, folder.isEmpty() ? dir.path() : folder);
    if (load)
        form->Form_Load();
    return *form;
}

void FormFixture::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile file(path(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray FormFixture::readFile(const QString &name) const
{
    QFile file(path(name));
    // A file that cannot be opened reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
