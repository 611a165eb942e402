#pragma once
// Shows a dialog and ends the process the moment it has been painted, telling so
// on stdout ("PAINTED").

class QDialog;

class PaintedExit {
public:
    [[noreturn]] static void showAndExit(QDialog& dialog);
};
