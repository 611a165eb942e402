#pragma once
// The interactive printer dialog "Odabir printera": the clerk chooses a printer, a
// paper size and bin, the orientation, the pages and the copies, and "Radi" prints a
// report layout with them over a work area of the caller's data session. It opens
// with the layout file name (empty: the clerk picks a file), the record condition,
// the scope and the work area; it reads the printer, orientation, paper size, copies
// and bin the layout names and offers the installed printers. "Radi" prints the
// layout with exactly the four lines ORIENTATION=, PAPERSIZE=, COPIES= and
// DEFAULTSOURCE= as its printer environment, through the report engine's print path,
// and closes; a print that fails tells the clerk why and the dialog stays open.
// Only report layouts (".xml", also a name without extension) print.

#include "framework/forms/xfrmstd.h"
#include "platform/report/PrinterCapabilities.h"
#include "platform/report/PrinterList.h"
#include "shell/getversionex.h"
#include "shell/grafreportengine.h"

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace platform {
class ReportLayout;
}

namespace framework {
class xcbostd;
class xcmdstd;
class xlblstd;
class xopgstd;
}

namespace shell {

class reportformprompt : public framework::xfrmstd {
    Q_OBJECT
public:
    static constexpr const char* Caption = "Odabir printera";
    static constexpr const char* NoPrinters = "No Printers Available";
    static constexpr const char* CannotPrint = "Cannot print report";

    // The layout file the clerk picks in the folder given; empty when none.
    using FileChooser = std::function<QString(const QString& folder)>;
    // The name of the operating system's default printer.
    using DefaultPrinter = std::function<QString()>;

    // session: the caller's data session, whose aliases the condition sees;
    // resourcesDir: the folder that relative layout names are read from (its
    // "reports" folder is where the clerk picks a file).
    reportformprompt(platform::DataSession& session, QString resourcesDir, QWidget* parent = nullptr);
    ~reportformprompt() override;

    // Opened with the rows cReportName, cForWhile, cScope and cStartSelect; nullptr
    // when the clerk picked no file (nothing is printed).
    static reportformprompt* open(framework::CtrlArray& params, platform::DataSession& session,
                                  const QString& resourcesDir, FileChooser chooser = FileChooser(),
                                  grafreportengine::Output output = grafreportengine::Output());

    // --- inputs -------------------------------------------------------------------
    QString cReportName;     // after opening: folder and name without extension
    QString cForWhile;
    QString cScope;
    QString cStartSelect;

    // --- working state ------------------------------------------------------------
    QString cCurSelect;
    QString RptExt;          // ".XML", "" (a report layout too) or another extension
    QString RptPath;         // the layout's folder, ending in a separator
    QString prnExclusions{QStringLiteral("Rendering Subsystem")};
    QList<platform::PrinterList::Printer> PrnArray;
    int prnCount = 0;
    QList<platform::PrinterCapabilities::Paper> prnPaper;
    QList<platform::PrinterCapabilities::Bin> PrnBins;
    QString printername;
    int printerPapersize = 0;
    int printerPapersource = 0;
    int printerOrientation = 0;
    int printercopies = 1;
    getversionex oVersion;

    FileChooser choosefile;          // a file dialog on the reports folder unless replaced
    DefaultPrinter defaultprinter;   // QPrinterInfo's default unless replaced
    grafreportengine::Output output; // where the report goes instead of the printer (tests)

    // --- what the clerk sees and does ----------------------------------------------
    framework::xcbostd* printerlist() const { return cboPrinter_; }
    framework::xlblstd* portlabel() const { return lblPort_; }
    framework::xcbostd* paperlist() const { return cboPaper_; }
    framework::xcbostd* binlist() const { return cboBin_; }
    framework::xopgstd* orientation() const { return opgOrientation_; }
    QLabel* orientationpicture() const { return imgOrientation_; }
    framework::xopgstd* range() const { return opgRange_; }
    QSpinBox* frompage() const { return spnFrom_; }
    QSpinBox* topage() const { return spnTo_; }
    QSpinBox* copiesbox() const { return spnCopies_; }
    framework::xcmdstd* printbutton() const { return cmdRadi_; }
    framework::xcmdstd* cancelbutton() const { return cmdOdustani_; }
    // Whether the orientation picture shows a landscape page.
    bool pictureislandscape() const { return pictureLandscape_; }

    // "Radi": true when the report was put out (the dialog then closes).
    bool radi();
    // "Odustani".
    void odustani();

    // The opening: the layout's settings, the printers and what they offer.
    void initsect2() override;
    // Shown centred in the area, unless the clerk picked no file.
    bool setstartmode() override;
    // The dialog holds no data: it never refuses to close.
    bool queryunload(bool fromUser = true) override;
    // A title only, on top of the other windows.
    Qt::WindowFlags subwindowflags() const override;
    // Esc is "Odustani", Enter "Radi".
    bool claimskey(const QKeyEvent* event) const override;

protected:
    static const framework::PropertyTable<reportformprompt>& promptproperties();
    bool keypress(QKeyEvent* event) override;
    bool settypedproperty(const QString& upperName, const platform::Value& value, QObject* object) override;
    std::optional<platform::Value> gettypedproperty(const QString& upperName) const override;

private:
    void build();
    void fillprinters();
    // The clerk took another printer.
    void printerchanged(int index);
    void fillpapers(const platform::PrinterCapabilities::Capabilities& caps, int index);
    void fillbins(const platform::PrinterCapabilities::Capabilities& caps, int index);
    void setcopies(int maximum, bool enabled, int value);
    void showorientation(bool landscape);
    bool printersoffered() const { return prnCount > 0; }
    void centre();
    void tell(const QString& text) const;

    platform::DataSession* session_;
    QString resources_;
    std::shared_ptr<platform::ReportLayout> layout_;
    QString layoutError_;    // why the layout could not be read
    QString layoutFile_;
    bool ended_ = false;     // no file was picked
    bool pictureLandscape_ = false;

    framework::xcbostd* cboPrinter_ = nullptr;
    framework::xlblstd* lblPort_ = nullptr;
    framework::xcbostd* cboPaper_ = nullptr;
    framework::xcbostd* cboBin_ = nullptr;
    framework::xopgstd* opgOrientation_ = nullptr;
    QLabel* imgOrientation_ = nullptr;
    framework::xopgstd* opgRange_ = nullptr;
    QSpinBox* spnFrom_ = nullptr;
    QSpinBox* spnTo_ = nullptr;
    QSpinBox* spnCopies_ = nullptr;
    framework::xcmdstd* cmdRadi_ = nullptr;
    framework::xcmdstd* cmdOdustani_ = nullptr;
};

} // namespace shell
