#pragma once

#include <QString>

// Hands a document, link or address to the desktop, which opens it with the user's program.
class ShellService
{
public:
    virtual ~ShellService() = default;
    // verb is "open"/"Open"; parameters, directory and show command are carried for the record
    // and have no meaning to the desktop's URL handler. Failures are not reported.
    virtual void execute(const QString &verb, const QString &file, const QString &parameters,
                         const QString &directory, int showCommand) = 0;
};

// Opens through the desktop's URL handler (QDesktopServices), never through a command line.
// A bare "www." address is opened as an http address; anything else as it stands.
class QtShell : public ShellService
{
public:
    void execute(const QString &verb, const QString &file, const QString &parameters,
                 const QString &directory, int showCommand) override;
};
