#pragma once
// The export windows "Slanje podataka" and, by its variant row, "Slanje podataka za
// PELU": the period and kinds, the list of documents found with the clerk's ticks,
// the format and the marking, and the file written. A tool window with a data
// session of its own; closing it lets go of the lists.

#include "framework/forms/xfrmstm.h"
#include "interchange/windows/SenderVariant.h"

#include <memory>

class QLabel;

namespace platform {
class DataSession;
}
namespace framework {
class xcbostd;
class xchkstd;
class xcmdstddisable;
class xpgfstd;
}

namespace interchange {

class SelectionPage;
class TickGrid;

class SenderWindow : public framework::xfrmstm {
    Q_OBJECT
public:
    static inline const QString Records = QStringLiteral("coutputdocdata");

    explicit SenderWindow(const SenderVariant& variant, QWidget* parent = nullptr);
    ~SenderWindow() override;

    const SenderVariant& variant() const { return variant_; }
    platform::DataSession& session() const { return *session_; }
    framework::xpgfstd* pages() const { return pages_; }
    SelectionPage* selection() const { return selection_; }
    TickGrid* documentsGrid() const { return documents_; }
    framework::xcbostd* formatBox() const { return format_; }
    framework::xchkstd* markBox() const { return mark_; }
    QString format() const;

    // "Izdvoji dokumente": the list made again from the tables.
    bool listDocuments();
    // "Pripremi dokumente za slanje".
    bool prepare();
    // "Snimi na disk" ("Snimi").
    bool save();

private:
    QWidget* page(int index);
    void tell(const QString& text, bool problem) const;

    const SenderVariant& variant_;
    std::unique_ptr<platform::DataSession> session_;
    framework::xpgfstd* pages_ = nullptr;
    SelectionPage* selection_ = nullptr;
    TickGrid* documents_ = nullptr;
    framework::xcbostd* format_ = nullptr;
    framework::xchkstd* mark_ = nullptr;
};

} // namespace interchange
