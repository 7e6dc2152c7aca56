#pragma once

#include "common/ui/UserPrompts.h"

#include <QStringList>

// Answers the windows' questions from a script: file dialogs return the queued paths (empty
// when the queue is empty, as a cancelled dialog does), message boxes are recorded, and questions
// are recorded and answered, each kind from its own queue.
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
    // Questions take the queued answers; without one, the last button (as Escape does).
    int Ask(QWidget*, const QString& text, const QStringList& buttons) override
    {
        m_questions << text + QStringLiteral(": ") + buttons.join(QStringLiteral(" / "));
        return m_answers.isEmpty() ? static_cast<int>(buttons.size()) - 1 : m_answers.takeFirst();
    }
    // The queued answer; "Cancel", as Escape gives, when the queue is empty.
    EUnsavedAnswer AskSaveChanges(QWidget*, const QString& text) override
    {
        m_questions << text;
        return m_unsavedAnswers.isEmpty() ? EUnsavedAnswer::Cancel : m_unsavedAnswers.takeFirst();
    }

    // The queued text; cancelled (a null string) when the queue is empty. The label is recorded
    // among the questions.
    QString GetText(QWidget*, const QString& label, const QString&) override
    {
        m_questions << label;
        return m_texts.isEmpty() ? QString() : m_texts.takeFirst();
    }

    QStringList m_texts;
    QStringList m_paths;
    QStringList m_messages;
    // Each question: "TEXT: BUTTON / BUTTON" for Ask, the text alone for AskSaveChanges.
    QStringList m_questions;
    QList<int> m_answers;
    QList<EUnsavedAnswer> m_unsavedAnswers;
    QList<Dialog> m_dialogs;
};
