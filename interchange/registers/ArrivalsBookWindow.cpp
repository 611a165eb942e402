/*
 * Gives the base register window its names and texts and passes its two steps on to
 * ArrivalsReader: createregister() makes the empty cursor, fillregister() reads the period into
 * it. The alias handed to the base is the reader's own constant, so both mean the same cursor.
 */
#include "interchange/registers/ArrivalsBookWindow.h"

#include "interchange/registers/ArrivalsReader.h"

namespace interchange {

ArrivalsBookWindow::ArrivalsBookWindow(QWidget* parent)
    : RegisterWindow({QStringLiteral("knjprisp"), QStringLiteral("Knjiga prispjeća"), QStringLiteral("ZBIRKNJPRISP"),
                      ArrivalsReader::CursorAlias, QStringLiteral("Obuhvaćene pošiljke u periodu od")},
                     parent)
{
}

bool ArrivalsBookWindow::createregister(platform::DataSession& session, QString* error)
{
    return ArrivalsReader::createCursor(session, error);
}

bool ArrivalsBookWindow::fillregister(platform::DataSession& session, const QDate& from, const QDate& to,
                                      QString* error)
{
    return ArrivalsReader::run(session, from, to, error);
}

} // namespace interchange
