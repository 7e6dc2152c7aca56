#include "UserPrompts.h"

#include <QDir>

#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

#include <algorithm>

namespace {

const QString kPromptTitle = QStringLiteral("Veldras Crafting Calculator");

// A message box is as wide as its text and buttons, which for a short text is narrower than the
// title the window manager draws above it, with its icon and buttons beside: the title would be
// cut. The box's least width takes the title in the platform's title font (or the box's own,
// if wider), bold as title bars mostly draw it, and room for four title bar buttons.
void FitTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(TitleWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, grid->columnCount());
}

// Every box shows its text as it is (a file or data name holding "<b>" is no markup) and is
// wide enough for the title bar to show its whole title.
void PrepareBox(QMessageBox& box)
{
    box.setTextFormat(Qt::PlainText);
    FitTitle(box);
}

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

int TitleWidth(const QWidget& window)
{
    int width = 0;
    for (QFont font : {QFontDatabase::systemFont(QFontDatabase::TitleFont), window.font()}) {
        font.setBold(true);
        width = std::max(width, QFontMetrics(font).horizontalAdvance(window.windowTitle()));
    }
    return width + 4 * window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
}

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
    QMessageBox box(QMessageBox::Warning, kPromptTitle, text, QMessageBox::Ok, parent);
    PrepareBox(box);
    box.exec();
}

int CUserPrompts::Ask(QWidget* parent, const QString& text, const QStringList& buttons)
{
    QMessageBox box(QMessageBox::Question, kPromptTitle, text, QMessageBox::NoButton, parent);
    QList<QAbstractButton*> added;
    for (const QString& caption : buttons)
        added << box.addButton(caption, added.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
    if (!added.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(added.front()));
        box.setEscapeButton(added.back());
    }
    PrepareBox(box);
    box.exec();
    const qsizetype chosen = added.indexOf(box.clickedButton());
    return chosen >= 0 ? static_cast<int>(chosen) : static_cast<int>(added.size()) - 1;
}

QString CUserPrompts::GetText(QWidget* parent, const QString& label, const QString& text)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(parent, kPromptTitle, label, QLineEdit::Normal, text, &ok);
    return ok ? answer : QString();
}

IUserPrompts::EUnsavedAnswer CUserPrompts::AskSaveChanges(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, kPromptTitle, text, QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(QStringLiteral("Save"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    PrepareBox(box);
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

QString CannotReadMessage(const QString& path, const std::string& reason)
{
    return QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(reason));
}
