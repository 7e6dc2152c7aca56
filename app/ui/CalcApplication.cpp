#include "CalcApplication.h"

#include "common/ui/UserPrompts.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

#include <cstdio>
#include <new>

CCalcApplication::CCalcApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{ }

void CCalcApplication::SetMessageTarget(IUserPrompts* prompts, QWidget* window)
{
    m_prompts = prompts;
    m_window = window;
}

QString CCalcApplication::DoingWhat(QObject* receiver)
{
    // The nearest control with a name a user knows: a button's caption, an action's text, or
    // an accessible name (a list, a grid, a page).
    for (QObject* o = receiver; o; o = o->parent()) {
        QString name;
        if (auto* button = qobject_cast<QAbstractButton*>(o))
            name = button->text();
        else if (auto* action = qobject_cast<QAction*>(o))
            name = action->text();
        else if (auto* widget = qobject_cast<QWidget*>(o))
            name = widget->accessibleName();
        name.remove(QLatin1Char('&'));
        if (!name.isEmpty())
            return QStringLiteral("while handling \"%1\"").arg(name.left(80));
    }
    return QStringLiteral("while handling a window action");
}

bool CCalcApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // What the action built is gone with the stack, so there is memory for the message.
        const QString text =
            QStringLiteral("Out of memory %1. The action was stopped; the order is kept.").arg(DoingWhat(receiver));
        if (m_prompts)
            m_prompts->ShowMessage(m_window, text);
        else
            std::fprintf(stderr, "veldras-calc: %s\n", text.toLocal8Bit().constData());
        return true;
    }
}
