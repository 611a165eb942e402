#pragma once
// The page on which the export and the import windows take the period and the
// kinds of document: the two date boxes between their labels, the tick grid of the
// kinds, the export's posted filter when asked for, and the button that lists.

#include "interchange/documents/DocumentSelection.h"

#include <QDate>
#include <QWidget>
#include <optional>

namespace platform {
class DataSession;
}
namespace framework {
class xchkstd;
class xcmdstddisable;
class xtxtstd;
}

namespace interchange {

class TickGrid;

class SelectionPage : public QWidget {
    Q_OBJECT
public:
    SelectionPage(platform::DataSession* session, bool postedFilter, bool editableGrid, QWidget* parent = nullptr);

    framework::xtxtstd* startBox() const { return start_; }
    framework::xtxtstd* endBox() const { return end_; }
    TickGrid* kindsGrid() const { return kinds_; }
    framework::xchkstd* notAccounted() const { return notAccounted_; }
    framework::xcmdstddisable* listButton() const { return list_; }

    void setPeriod(const QDate& from, const QDate& to);
    // The dates typed; nothing, the clerk told why, when one is no date or the
    // period ends before it starts.
    std::optional<std::pair<QDate, QDate>> period() const;
    bool onlyNotAccounted() const;
    // The ticked kinds, the period and the posted filter; nothing when the period is refused.
    std::optional<DocumentSelection::Criteria> criteria() const;

    static QString dateText(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

private:
    platform::DataSession* session_;
    framework::xtxtstd* start_;
    framework::xtxtstd* end_;
    TickGrid* kinds_;
    framework::xchkstd* notAccounted_ = nullptr;
    framework::xcmdstddisable* list_;
};

} // namespace interchange
