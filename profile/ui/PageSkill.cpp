/*
 * Builds the Stat Bonuses page once, in the constructor: the grid gets its five columns, is filled
 * with one row per craft from StatBonusRows, banded, and given its first data row selected. The
 * explanation text is then placed beside it. ExplanationText is static, so its text can be read
 * without a page, and nothing refills the page later.
 */
#include "PageSkill.h"
#include "ui_PageSkill.h"

#include "common/ui/DialogUnits.h"
#include "common/ui/GridWidget.h"
#include "common/ui/PageForm.h"
#include "profile/Tryout.h"

CPageSkill::CPageSkill(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::PageSkill>())
{
    m_ui->setupUi(this);
    // The explanation keeps the width of about 50 characters; the grid takes the rest.
    m_ui->group->setFixedWidth(DialogUnitsX(196));
    m_ui->statBonusesGrid->SetStretchColumn(0);
    // The grid and the text are filled before LayOutHiddenPage runs.
    FillPage();
    LayOutHiddenPage(this);
}

CPageSkill::~CPageSkill() = default;

CGridWidget* CPageSkill::Grid() const
{
    return m_ui->statBonusesGrid;
}

void CPageSkill::FillPage()
{
    CGridWidget* grid = m_ui->statBonusesGrid;
    grid->SetRedraw(false);
    // Only the header row stays, so the rows added below start at row 1 and a second fill would
    // not double them.
    grid->SetRows(1);
    grid->SetFormatString(QStringLiteral("<Skill|^Focus%|^Power%|^Dexterity%|^Strength%"));
    const int widths[] = {2500, 1000, 1000, 1000, 1000};
    // One width per column of the format string, in twips; the Skill column is also the stretch
    // column.
    for (int c = 0; c < 5; ++c)
        grid->SetColWidthTwips(c, widths[c]);

    for (const std::string& row : StatBonusRows())
        grid->AddItem(QString::fromStdString(row));

    // Banded rows: columns 0 and 2 in one shade, column 1 in a darker one; columns 3 and 4
    // keep the grid's own background.
    grid->BandRows({false, true, false});
    grid->SelectRange(1, 0, 1, 4);
    m_ui->explanation->setText(ExplanationText());
    grid->SetRedraw(true);
}

QString CPageSkill::ExplanationText()
{
    // The text is fixed: the numbers of its example are not read from the grid.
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
