/*
 * Gives every page's number editors, Enter key, push buttons and tab order the same behaviour, and
 * lays out a hidden page before it is shown.
 */
#include "PageForm.h"

#include "NumberValidator.h"

#include <QAbstractButton>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

void MakeNumberEdit(QLineEdit* edit, int64_t max)
{
    edit->setValidator(new CNumberValidator(max, edit));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void PressOnEnter(QLineEdit* edit, QAbstractButton* button)
{
    // The button is the connection's context, so the connection ends when the button is destroyed;
    // a disabled button ignores Enter.
    QObject::connect(edit, &QLineEdit::returnPressed, button, [button] {
        if (button->isEnabled())
            button->click();
    });
}

void NoDefaultButtons(QWidget* page)
{
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void ChainTabOrder(const QList<QWidget*>& widgets)
{
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

namespace {

void ActivateLayouts(QWidget* widget)
{
    if (QLayout* layout = widget->layout())
        layout->activate();
    // Each widget's layout is activated before its children's, so the children lay out at the
    // sizes their parent just gave them.
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        ActivateLayouts(child);
}

} // namespace

void LayOutHiddenPage(QWidget* page)
{
    page->resize(756, 548);
    ActivateLayouts(page);
}
