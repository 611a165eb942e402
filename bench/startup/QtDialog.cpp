// A Qt program that shows a dialog of two line edits and two buttons and ends as
// soon as the dialog has been painted: what starting any such program costs.

#include "bench/startup/PaintedExit.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Prijava"));
    auto* grid = new QGridLayout(&dialog);
    grid->addWidget(new QLabel(QStringLiteral("unesite login ime:")), 0, 0);
    grid->addWidget(new QLineEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("unesite sifru:")), 1, 0);
    auto* password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    grid->addWidget(password, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(new QPushButton(QStringLiteral("&OK")));
    buttons->addWidget(new QPushButton(QStringLiteral("&Cancel")));
    grid->addLayout(buttons, 2, 0, 1, 2);
    PaintedExit::showAndExit(dialog);
}
