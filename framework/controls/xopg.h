#pragma once
// The root option group: two buttons, "Op1" with value 1 and "Op2" with value 2;
// the group's value is the number of the chosen button, 1 at start.

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace framework {

class xopg : public QGroupBox {
    Q_OBJECT
public:
    explicit xopg(QWidget* parent = nullptr) : QGroupBox(parent), group_(new QButtonGroup(this))
    {
        auto* layout = new QVBoxLayout(this);
        for (int i = 1; i <= 2; ++i) {
            auto* b = new QRadioButton(QStringLiteral("Op%1").arg(i), this);
            group_->addButton(b, i);
            layout->addWidget(b);
        }
        group_->button(1)->setChecked(true);
    }
    QButtonGroup* buttons() const { return group_; }
    int value() const { return group_->checkedId(); }
    void setValue(int v)
    {
        if (QAbstractButton* b = group_->button(v))
            b->setChecked(true);
    }

private:
    QButtonGroup* group_;
};

} // namespace framework
