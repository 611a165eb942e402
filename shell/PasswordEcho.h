#pragma once
// The echo of the program's password boxes: every typed character shows as "*",
// whatever the style's own password character is.

class QLineEdit;

namespace shell {

class PasswordEcho {
public:
    static void apply(QLineEdit* box);
};

} // namespace shell
