#pragma once

#include <QString>
#include <QStringList>

#include <string>

class QWidget;

// The questions the windows put to the user: file dialogs and message boxes. The program
// answers them with the platform's dialogs; tests answer them from a script.
class IUserPrompts
{
public:
    virtual ~IUserPrompts() = default;

    // An open-file dialog starting in `dir`; empty when cancelled.
    virtual QString GetOpenFileName(QWidget* parent, const QString& dir, const QString& filter,
                                    const QString& defaultSuffix) = 0;
    // A save-file dialog starting in `dir` that asks before an existing file is overwritten;
    // empty when cancelled.
    virtual QString GetSaveFileName(QWidget* parent, const QString& dir, const QString& filter,
                                    const QString& defaultSuffix) = 0;
    // A message box with an OK button.
    virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
    // A question with one button for each of `buttons`, the first the default; the last is
    // also the answer of Escape and of the close box. Returns the index of the button chosen.
    virtual int Ask(QWidget* parent, const QString& text, const QStringList& buttons) = 0;

    // What to do with changes not saved when the window closes.
    enum class EUnsavedAnswer { Save, Discard, Cancel };
    // A question with the buttons "Save", "Discard" and "Cancel"; closing the box without a
    // choice (Escape) is "Cancel".
    virtual EUnsavedAnswer AskSaveChanges(QWidget* parent, const QString& text) = 0;
    // A line of text asked for under `label`, starting as `text`; a null string when cancelled.
    // Prompts that cannot ask (a benchmark's) cancel.
    virtual QString GetText(QWidget* parent, const QString& label, const QString& text)
    {
        Q_UNUSED(parent);
        Q_UNUSED(label);
        Q_UNUSED(text);
        return {};
    }
};

// The platform's file dialogs and message boxes.
class CUserPrompts : public IUserPrompts
{
public:
    QString GetOpenFileName(QWidget* parent, const QString& dir, const QString& filter,
                            const QString& defaultSuffix) override;
    QString GetSaveFileName(QWidget* parent, const QString& dir, const QString& filter,
                            const QString& defaultSuffix) override;
    void ShowMessage(QWidget* parent, const QString& text) override;
    int Ask(QWidget* parent, const QString& text, const QStringList& buttons) override;
    EUnsavedAnswer AskSaveChanges(QWidget* parent, const QString& text) override;
    QString GetText(QWidget* parent, const QString& label, const QString& text) override;
};

// The least width at which a window's title bar shows its whole title, with the window manager's
// icon and buttons beside it.
int TitleWidth(const QWidget& window);

// The filter of the order, price list and profile file dialogs.
inline QString XmlFileFilter()
{
    return QStringLiteral("XML Files (*.xml)");
}

// A file name as the engine takes it (UTF-8 text on every system) and back.
std::string ToPath(const QString& path);
QString FromPath(const std::string& path);

// The message a window shows when a save fails: "Cannot write FILE: REASON", the same words
// the commands print. The old file, if any, is left as it was.
QString CannotWriteMessage(const QString& path, const std::string& reason);
// The message a window shows when a file the user named cannot be read: "Cannot read FILE:
// REASON", the same words the commands print.
QString CannotReadMessage(const QString& path, const std::string& reason);
