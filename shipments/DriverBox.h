#pragma once
// The driver box vozac1 of a consolidated dispatch: a driver found or picked
// fills the carrier and the truck and trailer registrations from the driver's row
// (its NAD text, line by line): each box whose trimmed text is not exactly the
// driver's trimmed value takes it as entered there (the carrier box then writes its
// partner's NAD text). An empty value of the driver, or no driver, leaves the box
// as it is. The driver's own NAD text is not kept.

#include "framework/binding/xtxtbase.h"

#include <QList>
#include <functional>
#include <span>

namespace shipments {

class DriverBox : public framework::xtxtbase {
    Q_OBJECT
public:
    // A line of the driver's NAD text and the box that takes its value.
    struct Line {
        const char* name;   // with its "="
        const char* box;
    };
    static std::span<const Line> lines();

    struct Copy {
        QString box;
        QString value;
        friend bool operator==(const Copy&, const Copy&) = default;
    };
    // What a driver's lookup result set puts into the boxes, given what each box
    // shows now (by box name).
    static QList<Copy> copies(const framework::ValueArray& laData,
                              const std::function<QString(const QString& box)>& shown);

    explicit DriverBox(QWidget* parent = nullptr);

    bool updateruledobjects(framework::ValueArray& laData) override;
};

} // namespace shipments
