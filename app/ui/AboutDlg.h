#pragma once

#include <QDialog>

struct CVersionHistory;
class QLabel;
class QTreeWidget;

// "About Veldras_Vuzovev": the program's version history, one block of rows per version.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(const CVersionHistory& history, QWidget* parent = nullptr);

    QTreeWidget* HistoryList() const { return m_history; }
    // "Program version X", with ", data version Y" when the data's history names another.
    QLabel* VersionLabel() const { return m_version; }

private:
    void FillHistory(const CVersionHistory& history);

    QTreeWidget* m_history;
    QLabel* m_version = nullptr;
};
