/*
 * Adds four check boxes to the base register window and turns their state into the criteria of a
 * run. createregister() makes the empty cursor; fillregister() takes the boxes as they stand at
 * that moment, through criteria(), and passes them with the period to IssuedInvoicesReader::run().
 */
#include "interchange/registers/IssuedInvoicesWindow.h"

#include "interchange/registers/IssuedInvoicesReader.h"

namespace interchange {

IssuedInvoicesWindow::IssuedInvoicesWindow(QWidget* parent)
    : RegisterWindow({QStringLiteral("knjizdfakt"), QStringLiteral("Knjiga izdanih računa"),
                      QStringLiteral("KNJIZDFAKT"), IssuedInvoicesReader::CursorAlias,
                      QStringLiteral("Obuhvaćene fakture u periodu od")},
                     parent),
      xchksveposl(addoption(QStringLiteral("xchksveposl"), QStringLiteral("sve poslovnice"))),
      Xchkavio(addoption(QStringLiteral("Xchkavio"), QStringLiteral("za avio prijevoz"))),
      Xchksped(addoption(QStringLiteral("Xchksped"), QStringLiteral("za ostale prijevoze i usluge"))),
      Xchkbrod(addoption(QStringLiteral("Xchkbrod"), QStringLiteral("za brodski prijevoz")))
{
}

IssuedInvoicesBook::Criteria IssuedInvoicesWindow::criteria(const QDate& from, const QDate& to) const
{
    // databaseId is left empty here because run() sets it from the session's database. With all
    // three transport boxes clear, the criteria select every kind; with "sve poslovnice" clear,
    // the run is limited to this database's branch.
    IssuedInvoicesBook::Criteria c;
    c.from = from;
    c.to = to;
    c.allBranches = xchksveposl->isChecked();
    c.air = Xchkavio->isChecked();
    c.other = Xchksped->isChecked();
    c.sea = Xchkbrod->isChecked();
    return c;
}

bool IssuedInvoicesWindow::createregister(platform::DataSession& session, QString* error)
{
    return IssuedInvoicesReader::createCursor(session, error);
}

bool IssuedInvoicesWindow::fillregister(platform::DataSession& session, const QDate& from, const QDate& to,
                                        QString* error)
{
    return IssuedInvoicesReader::run(session, criteria(from, to), error);
}

} // namespace interchange
