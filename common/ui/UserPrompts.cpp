#include "UserPrompts.h"

#include <QDir>
#include <QFile>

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

std::string ToPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString FromPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

QString CannotWriteMessage(const QString& path, const std::string& reason)
{
    return QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(reason));
}
