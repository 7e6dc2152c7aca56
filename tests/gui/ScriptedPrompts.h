#pragma once

#include "common/ui/UserPrompts.h"

#include <QStringList>

// Answers the windows' questions from a script: file dialogs return the queued paths (empty
// when the queue is empty, as a cancelled dialog does), questions the queued button indexes
// (the last button, as Escape does, when the queue is empty), and message boxes and
// questions are recorded.
class CScriptedPrompts : public IUserPrompts
{
public:
    struct Dialog
    {
        bool m_save = false;
        QString m_dir;
        QString m_filter;
        QString m_suffix;
    };

    QString GetOpenFileName(QWidget*, const QString& dir, const QString& filter, const QString& suffix) override
    {
        m_dialogs.push_back({false, dir, filter, suffix});
        return m_paths.isEmpty() ? QString() : m_paths.takeFirst();
    }
    QString GetSaveFileName(QWidget*, const QString& dir, const QString& filter, const QString& suffix) override
    {
        m_dialogs.push_back({true, dir, filter, suffix});
        return m_paths.isEmpty() ? QString() : m_paths.takeFirst();
    }
    void ShowMessage(QWidget*, const QString& text) override { m_messages << text; }
    int Choose(QWidget*, const QString& text, const QStringList& buttons) override
    {
        m_questions << text + QLatin1Char(' ') + buttons.join(QLatin1Char('/'));
        return m_choices.isEmpty() ? static_cast<int>(buttons.size()) - 1 : m_choices.takeFirst();
    }

    QStringList m_paths;
    QStringList m_messages;
    // Each question as "TEXT BUTTON/BUTTON/...".
    QStringList m_questions;
    QList<int> m_choices;
    QList<Dialog> m_dialogs;
};
