#pragma once
// The calculation-scheme reader. setactivescheme makes active the first scheme, in
// stored order, whose ozn_scheme equals the mark (both without blanks at the ends;
// an empty mark finds none) and returns its uq_id ("" when none). getallschsta
// writes every item of the active scheme (schobr_s rows whose uq_idschobr is its
// uq_id, in stored order, every field) into the caller's text as an XmlDataBuffer
// (work cursor "cstavke") and returns their number; with no active scheme a buffer
// without rows and 0.

#include "masterdata/NonVisualReader.h"

namespace masterdata {

class schemeobracuna : public NonVisualReader {
public:
    // Opens schobr_z as "zaglavlje" and schobr_s as "stavke".
    explicit schemeobracuna(platform::Database& db);

    QString schemeid;     // uq_id of the active scheme, "" when none
    QString scheme_ozn;   // its mark, "" when none

    QString setactivescheme(const QString& mark);
    int getallschsta(QString& buffer);
};

} // namespace masterdata
