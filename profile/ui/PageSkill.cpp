#include "PageSkill.h"

#include "common/ui/GridWidget.h"
#include "profile/Tryout.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CPageSkill::CPageSkill(QWidget* parent)
    : QWidget(parent)
    , m_grid(new CGridWidget(this))
    , m_text(new QLabel(this))
{
    m_grid->setObjectName(QStringLiteral("skillGrid"));
    m_text->setObjectName(QStringLiteral("explanation"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setTextFormat(Qt::PlainText);

    auto* group = new QGroupBox(QStringLiteral("Statistic Bonuses"), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_text);
    groupLayout->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addWidget(group, 1);

    FillPage();
    m_grid->setFixedWidth(m_grid->PreferredWidth());
}

void CPageSkill::FillPage()
{
    m_grid->SetRedraw(false);
    m_grid->SetRows(1);
    m_grid->SetFormatString(QStringLiteral("<Skill|^Focus%|^Power%|^Dexterity%|^Strength%"));
    const int widths[] = {2500, 1000, 1000, 1000, 1000};
    for (int c = 0; c < 5; ++c)
        m_grid->SetColWidthTwips(c, widths[c]);

    for (const std::string& row : StatBonusRows())
        m_grid->AddItem(QString::fromStdString(row));

    // Banded rows: columns 0 and 2 in one shade, column 1 in a darker one; columns 3 and 4
    // keep the grid's own background.
    for (int row = 1; row < m_grid->Rows(); ++row) {
        const bool odd = row % 2 == 1;
        const QColor light = ColorFromBgr(odd ? 0xFFF0F0 : 0xF0F0F0);
        const QColor dark = ColorFromBgr(odd ? 0xF8E8E8 : 0xE8E8E8);
        m_grid->SetCellBackColor(row, 0, light);
        m_grid->SetCellBackColor(row, 1, dark);
        m_grid->SetCellBackColor(row, 2, light);
    }
    m_grid->SelectRange(1, 0, 1, 4);
    m_text->setText(ExplanationText());
    m_grid->SetRedraw(true);
}

QString CPageSkill::ExplanationText()
{
    return QStringLiteral(
        "Craft skill levels can also be additionally augmented by your adventure attributes (Focus, Power, "
        "Dexterity, Strength). The amount that you gain from these attributes is shown to the left, each "
        "separate craft is affected by attributes differently."
        "\n\n"
        "The amount a craft skill is increased by is determined by the following equation,"
        "\n\n"
        "\t(Attribute Level * Attribute%) / 10."
        "\n\n"
        "For example if you had 500 Power, that this attribute would increase your Alchemy skill by,"
        "\n\n"
        "\t(500 * 0.30) / 10 = 15 Points"
        "\n\n"
        "As such, Augmentation buffs come very handy (such as the Surge line) in getting you to that next "
        "efficiency level earlier, as well as creating Jewellry with the appropriate base attribute.");
}
