#include "app/main_window.h"

Form1::Form1(const Services &services, const QString &dataFolder, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_dataFolder(dataFolder)
{
    setWindowTitle(QStringLiteral("Penmarl! 2000"));
    resize(401, 193);
}

Form1::~Form1() = default;
