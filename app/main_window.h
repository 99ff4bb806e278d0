#pragma once

#include <QMainWindow>

#include "platform/services.h"

// The main window: the editing area, the menu tree and the program's own fields.
class Form1 : public QMainWindow
{
    Q_OBJECT
public:
    Form1(const Services &services, const QString &dataFolder, QWidget *parent = nullptr);
    ~Form1() override;

private:
    Services m_services;
    QString m_dataFolder;
};
