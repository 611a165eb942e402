/*
 * Turns lists of printers, papers and bins, together with numbers and names remembered or taken
 * from a layout, into list indexes, and keeps no state between calls. The paper and bin methods
 * only forward to two templates: choose for a dialog being opened, keep for a change of printer.
 * Both copies methods take their upper limit from bound. A list that is not empty yields a valid
 * index, because each search falls back to the first entry.
 */
#include "shell/PrinterChoices.h"

#include <algorithm>

namespace shell {

namespace {

template <class T>
int indexOfNumber(const QList<T>& items, int number)
{
    // Where two entries carry the same number, the first one wins.
    for (int i = 0; i < items.size(); ++i)
        if (items[i].number == number)
            return i;
    return -1;
}

// The entry of the layout's number, else of the current one, else the first.
template <class T>
int choose(const QList<T>& items, int current, std::optional<int> layout)
{
    if (items.isEmpty())
        return -1;
    if (layout)
        if (const int i = indexOfNumber(items, *layout); i >= 0)
            return i;
    const int i = indexOfNumber(items, current);
    return i >= 0 ? i : 0;
}

template <class T>
int keep(const QList<T>& items, int remembered)
{
    if (items.isEmpty())
        return -1;
    // A remembered 0 means nothing is remembered and is not looked up, so the first entry is taken
    // even if a later one has the number 0.
    const int i = remembered != 0 ? indexOfNumber(items, remembered) : -1;
    return i >= 0 ? i : 0;
}

int bound(int maxCopies)
{
    // A maximum of 0 or below becomes 1, which keeps the range 1 to maximum valid for the clamps
    // in copies and keepcopies.
    return std::clamp(maxCopies, 1, platform::PrinterCapabilities::MostCopies);
}

} // namespace

QList<PrinterChoices::Printer> PrinterChoices::offered(const QList<Printer>& installed, const QString& exclusions)
{
    const QString excluded = exclusions.toUpper();
    QList<Printer> out;
    // The printer's name is looked for inside the exclusion text, not the other way round:
    // exclusions "FAX;PDF WRITER" drop a printer named "Pdf" but keep one named "Fax 2".
    for (const Printer& p : installed)
        if (!excluded.contains(p.name.toUpper()))
            out << p;
    // The sort is stable, so names that differ only in letter case stay in the order they were
    // installed.
    std::stable_sort(out.begin(), out.end(), [](const Printer& a, const Printer& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return out;
}

int PrinterChoices::printer(const QList<Printer>& offered, const QString& defaultName,
                            const std::optional<QString>& layoutDevice)
{
    if (offered.isEmpty())
        return -1;
    // This search runs from the end, the one for the default name below from the start; with equal
    // names they pick different entries.
    if (layoutDevice && !layoutDevice->trimmed().isEmpty())
        for (int i = int(offered.size()) - 1; i >= 0; --i)
            if (offered[i].name.compare(layoutDevice->trimmed(), Qt::CaseInsensitive) == 0)
                return i;
    for (int i = 0; i < offered.size(); ++i)
        if (offered[i].name.compare(defaultName, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

int PrinterChoices::paper(const QList<Paper>& papers, int current, std::optional<int> layout)
{
    return choose(papers, current, layout);
}

int PrinterChoices::bin(const QList<Bin>& bins, int current, std::optional<int> layout)
{
    return choose(bins, current, layout);
}

PrinterChoices::Copies PrinterChoices::copies(int maxCopies, std::optional<int> layout)
{
    Copies c;
    c.maximum = bound(maxCopies);
    c.enabled = c.maximum > 1;
    // With a maximum of 3 a layout's 5 becomes 3 and its 0 becomes 1.
    c.value = layout && c.enabled ? std::clamp(*layout, 1, c.maximum) : 1;
    return c;
}

bool PrinterChoices::landscape(bool printerLandscape, std::optional<int> layout)
{
    return layout ? *layout != 0 : printerLandscape;
}

int PrinterChoices::keeppaper(const QList<Paper>& papers, int remembered)
{
    return keep(papers, remembered);
}

int PrinterChoices::keepbin(const QList<Bin>& bins, int remembered)
{
    return keep(bins, remembered);
}

PrinterChoices::Copies PrinterChoices::keepcopies(int maxCopies, int remembered)
{
    Copies c;
    c.maximum = bound(maxCopies);
    c.enabled = c.maximum > 1;
    // Remembered 12 with a new maximum of 5 gives 5; 0 or a negative number gives 1.
    c.value = std::clamp(remembered, 1, c.maximum);
    return c;
}

} // namespace shell
