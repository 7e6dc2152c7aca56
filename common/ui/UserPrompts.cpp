#include "UserPrompts.h"

#include <QDir>

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& dir, const QString& filter,
                      const QString& defaultSuffix)
{
    QFileDialog dialog(parent, QString(), dir, filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

} // namespace

QString CUserPrompts::GetOpenFileName(QWidget* parent, const QString& dir, const QString& filter,
                                      const QString& defaultSuffix)
{
    return RunFileDialog(parent, QFileDialog::AcceptOpen, dir, filter, defaultSuffix);
}

QString CUserPrompts::GetSaveFileName(QWidget* parent, const QString& dir, const QString& filter,
                                      const QString& defaultSuffix)
{
    // A save dialog asks before overwriting unless told otherwise.
    return RunFileDialog(parent, QFileDialog::AcceptSave, dir, filter, defaultSuffix);
}

void CUserPrompts::ShowMessage(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Veldras Crafting Calculator"), text, QMessageBox::Ok, parent);
    box.exec();
}

int CUserPrompts::Ask(QWidget* parent, const QString& text, const QStringList& buttons)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Veldras Crafting Calculator"), text, QMessageBox::NoButton,
                    parent);
    QList<QAbstractButton*> added;
    for (const QString& caption : buttons)
        added << box.addButton(caption, added.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
    if (!added.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(added.front()));
        box.setEscapeButton(added.back());
    }
    box.exec();
    const qsizetype chosen = added.indexOf(box.clickedButton());
    return chosen >= 0 ? static_cast<int>(chosen) : static_cast<int>(added.size()) - 1;
}

IUserPrompts::EUnsavedAnswer CUserPrompts::AskSaveChanges(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Veldras Crafting Calculator"), text, QMessageBox::NoButton,
                    parent);
    QPushButton* save = box.addButton(QStringLiteral("Save"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return EUnsavedAnswer::Save;
    if (box.clickedButton() == discard)
        return EUnsavedAnswer::Discard;
    return EUnsavedAnswer::Cancel;
}

// The engine holds paths as UTF-8 on every system: on Windows it opens them with the wide
// calls, so the local 8-bit encoding (the ANSI code page there) would lose characters.
std::string ToPath(const QString& path)
{
    return path.toUtf8().toStdString();
}

QString FromPath(const std::string& path)
{
    return QString::fromUtf8(path);
}

QString CannotWriteMessage(const QString& path, const std::string& reason)
{
    return QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), QString::fromUtf8(reason));
}
