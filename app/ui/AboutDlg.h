#pragma once

#include <QDialog>

#include <memory>

struct CVersionHistory;
class QLabel;
class QTreeWidget;
namespace Ui {
class AboutDlg;
}

// "About Veldras Crafting Calculator": the program's version history, one block of rows per version.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(const CVersionHistory& history, QWidget* parent = nullptr);
    ~CAboutDlg() override;

    QTreeWidget* HistoryList() const { return m_history; }
    // "Program version X", with ", data version Y" when the data's history names another.
    QLabel* VersionLabel() const { return m_version; }

private:
    void FillHistory(const CVersionHistory& history);

    std::unique_ptr<Ui::AboutDlg> m_ui;
    QTreeWidget* m_history = nullptr;
    QLabel* m_version = nullptr;
};
