#pragma once
// "Prijem dokumenata": a packet file of another installation read whole and checked,
// its documents of the ticked kinds in the period listed, and the ticked ones
// written into this installation's tables. A tool window with a data session of
// its own.

#include "framework/forms/xfrmstm.h"
#include "interchange/packet/PacketDocument.h"

#include <memory>

namespace platform {
class DataSession;
}
namespace framework {
class xpgfstd;
}

namespace interchange {

class SelectionPage;
class TickGrid;

class ReceiverWindow : public framework::xfrmstm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("receiver");

    explicit ReceiverWindow(QWidget* parent = nullptr);
    ~ReceiverWindow() override;

    platform::DataSession& session() const { return *session_; }
    framework::xpgfstd* pages() const { return pages_; }
    SelectionPage* selection() const { return selection_; }
    TickGrid* documentsGrid() const { return documents_; }
    const QList<PacketDocument>& packet() const { return packet_; }

    // "Učitaj datoteku".
    bool readFile();
    // "Izdvoji dokumente".
    bool listDocuments();
    // "Učitaj odabrane dokumente".
    bool importSelected();

private:
    void tell(const QString& text, bool problem) const;

    std::unique_ptr<platform::DataSession> session_;
    framework::xpgfstd* pages_ = nullptr;
    SelectionPage* selection_ = nullptr;
    TickGrid* documents_ = nullptr;
    QList<PacketDocument> packet_;
};

} // namespace interchange
