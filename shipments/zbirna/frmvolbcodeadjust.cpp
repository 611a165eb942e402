/*
 * Shows a party's own data in read-only boxes and writes the key entered below them into that same
 * party. Resolver::resolve clears the old answer, runs the dialog modally and returns, after which
 * its caller reads ourid and ok from the party it passed. Only save sets ok to true, so closing
 * the window leaves the cleared answer.
 */
#include "shipments/zbirna/frmvolbcodeadjust.h"

#include "framework/binding/xtxtbase.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace shipments {

// The party is held by reference and written in save, so it must outlive the dialog.
frmvolbcodeadjust::frmvolbcodeadjust(VolbParty& party, QWidget* parent)
    : QDialog(parent), party_(party), ourid_(new framework::xtxtbase(this))
{
    setObjectName(QStringLiteral("frmvolbcodeadjust"));
    setWindowTitle(QStringLiteral("Form"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    auto* partner = new QLabel(QStringLiteral("Partner"), this);
    QFont bold = partner->font();
    bold.setBold(true);
    partner->setFont(bold);
    grid->addWidget(partner, 0, 0, 1, 2);
    // Adds one row of caption and read-only box; the object name lets the box be found from
    // outside.
    const auto shown = [&](int row, const char* caption, const QString& text, const char* name) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        // A click still gives the focus, so the text can be selected and copied.
        e->setFocusPolicy(Qt::ClickFocus);
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 40);
        grid->addWidget(e, row, 1);
    };
    shown(1, "Šifra", party.id, "txtid");
    shown(2, "Naziv", party.name, "txtname");
    shown(3, "Adresa", party.strandnum, "txtaddress");
    // Trimming drops the joining blank when one part is missing: no postcode and "Zagreb" give
    // "Zagreb", not a text with a blank in front.
    shown(4, "Mjesto", (party.postcode + u' ' + party.city).trimmed(), "txtcity");
    shown(5, "Država", (party.ctycode + u' ' + party.ctyname).trimmed(), "txtcountry");
    auto* mi = new QLabel(QStringLiteral("Mi"), this);
    mi->setFont(bold);
    grid->addWidget(mi, 6, 0, 1, 2);
    ourid_->setObjectName(QStringLiteral("ctlourid"));
    ourid_->Init(QString());
    ourid_->lookup_id = QStringLiteral("UVOZNIK_ID");
    ourid_->lookup_template = QStringLiteral("SVE_FIRM");
    ourid_->lookup_retfld = QStringLiteral("skr_naziv");
    ourid_->lCanBeEmpty = true;
    ourid_->lMustBeInLookUp = true;
    ourid_->lAutoComplete = true;
    ourid_->statusbartext = QStringLiteral("Šifra uvoznika");
    ourid_->setText(party.ourid);
    grid->addWidget(new QLabel(QStringLiteral("Šifra"), this), 7, 0);
    grid->addWidget(ourid_, 7, 1);
    auto* snimi = new QPushButton(QStringLiteral("Snimi"), this);
    snimi->setObjectName(QStringLiteral("cmdsnimi"));
    grid->addWidget(snimi, 8, 1, Qt::AlignRight);
    connect(snimi, &QPushButton::clicked, this, &frmvolbcodeadjust::save);
    ourid_->setFocus();
}

void frmvolbcodeadjust::save()
{
    // the box's text also when it shows it as not found
    party_.ourid = ourid_->text().trimmed();
    // An empty key is confirmed too, so ok can be true with ourid blank and the caller has to look
    // at both.
    party_.ok = true;
    accept();
}

void frmvolbcodeadjust::Resolver::resolve(VolbParty& party)
{
    // Cleared before the dialog is built, so that no earlier answer passes for a new one; the key
    // box therefore opens empty here.
    party.ourid.clear();
    party.ok = false;
    frmvolbcodeadjust d(party, parent_);
    // The result of exec is not needed, as the answer is in party.ok.
    d.exec();
}

} // namespace shipments
