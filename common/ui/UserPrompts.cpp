#include "UserPrompts.h"

#include <QFileDialog>
#include <QMessageBox>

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
