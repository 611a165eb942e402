#pragma once
// The report engine `grafreportengine`: a hidden form that prints one print form.
// It finds the layout row of the print form and layout id in obl_obr, reads the
// layout file (relative names from the resources folder), lays the row's printer
// settings, the printer and the copies over the layout's printer environment (in
// memory: the layout file is never written), runs the report over the start alias
// with the record selection of the print form's data-environment settings, and
// prints it on the named printer or previews it.

#include "framework/core/PrintEngine.h"
#include "framework/forms/xfrmstd.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPaginator.h"
#include "platform/report/ReportPrinter.h"

#include <functional>

namespace shell {

class grafreportengine : public framework::xfrmstd, public framework::PrintEngine {
    Q_OBJECT
public:
    // Where a finished report goes instead of the printer or the preview (tests);
    // false and a reason when it could not be put out.
    using Output = std::function<bool(const platform::ReportDocument& doc, const platform::ReportPrinter::Options& o,
                                      bool preview, QString* error)>;

    grafreportengine(platform::DataSession& session, QString resourcesDir, QWidget* parent = nullptr);

    // One run of a loaded layout with its printer environment as it stands: over the
    // start alias with the record selection, the pages from..to, on the printer
    // (empty: the default one) or previewed; to `output` instead when one is given.
    struct Job {
        QString printer;
        int copies = 1;
        QString startSelect;
        QString forWhile;
        QString scope;
        int fromPage = 1;
        int toPage = 9999;
        bool preview = false;
        QList<platform::ReportPaginator::Column> columns;   // none: every field
    };
    // False and the reason when nothing was put out: the selection does not read, a
    // condition fails, no page falls in the range, the printer is not installed or
    // refuses.
    static bool printlayout(platform::ReportLayout& layout, platform::DataSession& session, const Job& job,
                            const Output& output, QString* error);

    // Opened hidden for the print manager: initialised with its parameters and
    // registered in its caller's linked slot.
    static grafreportengine* open(framework::CtrlArray& params, platform::DataSession& session,
                                  const QString& resourcesDir, Output output = Output());

    QString cID_Obr;
    QString cID_Obl;
    QString cID_Prn;
    int nBrPrim = 1;
    bool lPreviewDoc = false;
    QString cDataEnv;
    QString cStartSelect;
    // The columns of the generic list: lines of field TAB caption ("": every field).
    QString cColumns;
    QString cForWhile;
    QString cScope;
    int nStartPage = 1;
    int nEndPage = 9999;
    QString cReportName;
    QString cReportPath;
    Output output;

    // Finds the layout and runs printreport; false and the reason when nothing was
    // printed.
    bool printdocument(QString* error) override;
    // The layout file with the row's printer settings: laid out and printed or
    // previewed.
    bool printreport(const QString& layoutFile, const QString& obrData, QString* error);
    // The layout file of a layout row: relative names from the resources folder.
    QString layoutpath(const QString& rptfile) const;

    // Applies the data-environment settings (record selection only).
    void initsect2() override;

    // Clears the edited flag first: the engine never refuses to close.
    bool queryunload(bool fromUser = true) override;

protected:
    static const framework::PropertyTable<grafreportengine>& engineproperties();
    bool settypedproperty(const QString& upperName, const platform::Value& value, QObject* object) override;
    std::optional<platform::Value> gettypedproperty(const QString& upperName) const override;

private:
    platform::DataSession* session_;
    QString resources_;
    QString columnsFor_;   // the start alias the columns were given for
};

} // namespace shell
