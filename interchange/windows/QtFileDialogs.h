/*
 * Implements the FileDialogs interface with Qt's file dialog; both calls wait for the user and
 * give an empty optional when no file is chosen.
 */
#pragma once
// The platform's file dialogs.

#include "interchange/FileDialogs.h"

namespace interchange {

class QtFileDialogs : public FileDialogs {
public:
    std::optional<QString> saveFile(const QString& prompt, const QString& proposedName,
                                    const QString& extension) override;
    std::optional<QString> openFile(const QString& title, const QString& prompt, const QString& openButton,
                                    const QString& extension) override;
};

} // namespace interchange
