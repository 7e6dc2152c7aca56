#pragma once

#include <QApplication>
#include <QPointer>

class IUserPrompts;
class QEvent;
class QObject;
class QWidget;

// The calculator's application object. Every window action runs inside its `notify`: an action
// that runs out of memory is stopped there, the user is told "Out of memory" with the action's
// name, and the window and the order stay as they were before the action began.
class CCalcApplication : public QApplication
{
public:
    CCalcApplication(int& argc, char** argv);

    // Where the out-of-memory message goes: the prompts and the window it belongs to.
    void SetMessageTarget(IUserPrompts* prompts, QWidget* window);

    bool notify(QObject* receiver, QEvent* event) override;

    // What the user was doing, named after the control that received the event: for instance
    // while handling "Add Craft Item".
    static QString DoingWhat(QObject* receiver);

private:
    IUserPrompts* m_prompts = nullptr;
    QPointer<QWidget> m_window;
};
