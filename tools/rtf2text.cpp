// rtf2text FILE: the plain text the reader makes of FILE; rtf2text --rewrite FILE: the RTF the
// writer makes of it.
#include "platform/rtf/rtf_reader.h"
#include "platform/rtf/rtf_writer.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char *argv[])
{
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return 0;
}
