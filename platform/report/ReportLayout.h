#pragma once
// A report layout, read from an XML file of our own format (read only; the writer
// never changes a layout file):
//
//   <report version="1" name="etalon1" title="..." page="A4" orientation="landscape"
//           font="DejaVu Sans" fontsize="9">
//     <margins left="10" top="10" right="10" bottom="10"/>
//     <environment>        printer environment: one KEY=value a line, kept as text
//       DEVICE=...
//     </environment>
//     <title height="10"> ... </title>          once, on the first page
//     <pageheader height="8"> ... </pageheader> every page
//     <columnheader height="6"> ... </columnheader> every page, under the page header
//     <relation alias="zaglavlje" key="id_stranke" expression="stavke.id_stranke"/>
//                         before each record of the start alias, the alias stands
//                         on its first row whose key field equals the expression
//                         (text compared without trailing blanks), else at its end
//     <group expression="kupac" name="kupac" newpage="true">   nested in the order written;
//                         newpage: each break of the group begins a new page
//       <groupheader height="6" repeat="true"> ... </groupheader>
//                         repeat: printed again under the headers of every page
//                         that the group's rows run onto
//       <groupfooter height="6"> ... </groupfooter>
//     </group>
//     <detail height="5" stretch="true"> ... </detail>  one a record
//     <pagefooter height="8"> ... </pagefooter> at the foot of every page
//     <summary height="8"> ... </summary>       once, after the last record
//   </report>
//
// page: A3, A4, A5, Letter, Legal or custom (with width and height in mm, of the
// paper upright); orientation portrait or landscape. Bands take height (mm),
// stretch and printwhen. Elements (x, y, width, height in mm from the band's top
// left; size, bold, italic, font; align left, center or right; printwhen):
//   <label>text</label>
//   <field expression="faktura_z.iznos" format="number" decimals="2" thousands="true"/>
//         format auto, text, number (decimal comma, thousands point) or date (dd.mm.yyyy)
//   <text>Stranica {page} od {pages}</text>   also {date}, {alias}, {caption}
//   <pagenumber/>                             a text, "{page}" when empty
//   <line x1="0" y1="5" x2="190" y2="5" linewidth="0.3"/>
//   <box ... linewidth="0.2" fill="#e0e0e0"/>
//   <image file="logo.png" .../>              relative to the layout's folder
//   <sum expression="iznos" reset="group" group="kupac" decimals="2"/>
//   <count reset="page"/>                     reset report, page or group
//   <autocolumns size="8" gap="2" maxchars="40"/>
//         in the detail band: one column per field of the start alias, as many as
//         fit the width; in another band: the captions of those columns (the field
//         names in upper case).
// A fault gives a message in Croatian naming the file and the line.

#include "platform/report/ReportGroup.h"

#include <QMarginsF>
#include <QSizeF>
#include <QStringList>
#include <memory>

namespace platform {

// An alias kept on the row whose key field equals an expression over the start alias.
struct ReportRelation {
    QString alias;
    QString key;
    QString expression;
    int line = 0;
};

class ReportLayout {
public:
    static constexpr int Version = 1;

    static std::shared_ptr<ReportLayout> load(const QString& path, QString* error);
    // baseDir: the folder that relative image files are read from.
    static std::shared_ptr<ReportLayout> parse(const QByteArray& xml, const QString& baseDir, QString* error,
                                               const QString& sourceName = QString());

    QString name;
    QString title;
    QString sourcePath;          // the file it was read from
    QString pageName;            // "A4", "A5", "Letter", "custom" ...
    QSizeF paperSize;            // mm, as printed (landscape: wider than high)
    bool landscape = false;
    QMarginsF margins{10, 10, 10, 10};
    ReportFont font;             // the default font of the elements

    std::optional<ReportBand> titleBand;
    std::optional<ReportBand> pageHeader;
    std::optional<ReportBand> columnHeader;
    QList<ReportRelation> relations;
    QList<ReportGroup> groups;
    std::optional<ReportBand> detail;
    std::optional<ReportBand> pageFooter;
    std::optional<ReportBand> summary;

    // The printer environment lines, trimmed, blank lines left out.
    const QStringList& environment() const { return environment_; }
    void setEnvironment(const QStringList& lines);
    // The value of the first line "KEY=value" (key compared ignoring case); empty when none.
    QString environmentValue(const QString& key) const;

    double contentWidth() const { return paperSize.width() - margins.left() - margins.right(); }
    // The paper upright, as a printer takes it with the orientation.
    QSizeF portraitSize() const { return landscape ? paperSize.transposed() : paperSize; }

private:
    QStringList environment_;
};

} // namespace platform
