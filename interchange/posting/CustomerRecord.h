#pragma once
// The customer of an invoice as the accounting files see it: a row of the partner
// directory, values without blanks at their ends (as the files write them).

#include <QString>

namespace interchange {

struct CustomerRecord {
    QString skrNaziv;   // partner key
    QString naziv;
    QString porBr;      // tax number
    QString oib;
    QString sifDrzave;
    QString sjedpb;
    QString sjedadr;
    QString sjedmje;
    QString tel1;
    QString tel2;
    QString fax1;
    QString dostadr;
    QString zirorn;
    QString pelucode;   // the customer's account in the SAP system
};

} // namespace interchange
