#pragma once
// The file dialogs the interchange asks: where to save a file and which file to
// read. Nothing when the clerk cancels.

#include <QString>
#include <optional>

namespace interchange {

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The save dialog with its prompt, a proposed name and the extension.
    virtual std::optional<QString> saveFile(const QString& prompt, const QString& proposedName,
                                            const QString& extension) = 0;
    // The open dialog with its title, prompt, open button and the extension.
    virtual std::optional<QString> openFile(const QString& title, const QString& prompt, const QString& openButton,
                                            const QString& extension) = 0;
};

} // namespace interchange
