#pragma once
// "Knjiga prispjeća": the arrivals book of a period in the cursor `knjprisp`,
// printed as "ZBIRKNJPRISP".

#include "interchange/registers/RegisterWindow.h"

namespace interchange {

class ArrivalsBookWindow : public RegisterWindow {
    Q_OBJECT
public:
    explicit ArrivalsBookWindow(QWidget* parent = nullptr);

protected:
    bool createregister(platform::DataSession& session, QString* error) override;
    bool fillregister(platform::DataSession& session, const QDate& from, const QDate& to, QString* error) override;
};

} // namespace interchange
