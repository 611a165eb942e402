#pragma once
// The print manager `printman`: lists the caller's print forms (ticked, with their
// copies), and on "Ispis" asks the caller for the print data of each ticked one
// and has a report engine print it on this workstation's printer and layout, or
// preview it. It runs in the caller's data session and tells the clerk which print
// forms did not print and why.

#include "framework/forms/xfrmstd.h"

#include <functional>

namespace framework {

class PrintFormGrid;
class xchkstd;
class xcmdstddisable;
class xcmdstdexit;

class xfrmstdprint : public xfrmstd {
    Q_OBJECT
public:
    // Opens a report engine over the session with its parameters (Caller_ID the
    // "Ispis" button, StartMode, cLinkMode, cID_Obr, cID_Obl, cID_Prn, nBrPrim,
    // lPreviewDoc, cDataEnv, cStartSelect); the engine registers itself in the
    // button's linked slot while it opens.
    using EngineFactory = std::function<QObject*(CtrlArray& params, platform::DataSession& session)>;
    // The name of the operating system's default printer.
    using DefaultPrinter = std::function<QString()>;

    xfrmstdprint(platform::DataSession& session, EngineFactory engines, QString machineId,
                 QWidget* parent = nullptr);
    ~xfrmstdprint() override;

    // The print manager of a print request: loaded, initialised and registered in the
    // caller's print slot; nullptr when its tables cannot be opened.
    static xfrmstdprint* open(CtrlArray& request, platform::DataSession& session, EngineFactory engines,
                              const QString& machineId);

    static constexpr const char* WorkCursor = "printman_obr";
    static constexpr const char* DefaultLayout = "ETALON1";

    QString cObrasci;
    bool lpreviewdoc = false;
    QString cLocalMachineID;
    DefaultPrinter defaultprinter;   // QPrinterInfo's default unless replaced

    // Opens obrasci, obl_obr and prn_path and creates the work cursor; false when a
    // table cannot be opened (what was opened is closed again).
    bool load();
    // Fills the list from cObrasci.
    void initsect2() override;
    // "Ispis": every ticked print form in turn, then the caller hears which printed
    // (none when previewed); true.
    bool printrun();
    // Print forms of the last run that did not print, "ID: reason" each.
    const QStringList& failures() const { return failures_; }

    PrintFormGrid* list() const { return list_; }
    xchkstd* previewbox() const { return preview_; }
    xcmdstddisable* printbutton() const { return printButton_; }
    xcmdstdexit* exitbutton() const { return exitButton_; }

    void release() override;
    bool BeforePrint(const QString& tcObrasci) override;
    // Clears the edited flag first: the print manager never refuses to close.
    bool queryunload(bool fromUser = true) override;
    // A title only: no close box, no minimise or maximise button.
    Qt::WindowFlags subwindowflags() const override;
    // Esc is "Izlaz" besides the standard keys.
    bool claimskey(const QKeyEvent* event) const override;
    // The columns the generic list prints for the start alias: those of the caller's
    // browse grid over it, in the order and with the captions it shows, as lines of
    // field TAB caption; "" when the caller shows no such grid.
    QString printcolumns(const QString& alias) const;

protected:
    static const PropertyTable<xfrmstdprint>& printproperties();
    bool keypress(QKeyEvent* event) override;
    bool settypedproperty(const QString& upperName, const platform::Value& value, QObject* object) override;
    std::optional<platform::Value> gettypedproperty(const QString& upperName) const override;

private:
    // This workstation's prn_path row for the id: its printer and layout; created
    // (printer and layout empty) when there is none. False with a reason when the
    // new row could not be stored.
    bool printsettings(const QString& idObr, QString* idPrn, QString* idObl, QString* error);
    bool printone(const platform::Record& row, QString* error);
    QString startalias() const;
    void unload();

    platform::DataSession* session_;
    EngineFactory engines_;
    PrintFormGrid* list_ = nullptr;
    xchkstd* preview_ = nullptr;
    xcmdstddisable* printButton_ = nullptr;
    xcmdstdexit* exitButton_ = nullptr;
    QStringList opened_;
    QStringList failures_;
    bool unloaded_ = false;
    bool notified_ = false;
};

} // namespace framework
