#include "PageProfile.h"
#include "ui_PageProfile.h"

#include "common/ui/CalcContext.h"
#include "common/ui/DialogUnits.h"
#include "common/ui/GridWidget.h"
#include "common/ui/PageForm.h"
#include "common/ui/TextCodec.h"
#include "common/ui/UserPrompts.h"
#include "data/Repository.h"
#include "data/TextUtil.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString Number(int64_t value)
{
    return QString::number(value);
}

int32_t LeadingInt(const QLineEdit* edit)
{
    return ParseLeadingInt(edit->text().toStdString());
}

} // namespace

CPageProfile::CPageProfile(CCalcContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_ui(std::make_unique<Ui::PageProfile>())
{
    m_ui->setupUi(this);
    NoDefaultButtons(this);
    // The profile and its costing model keep their width; the skill grid takes the rest.
    m_ui->rightColumn->setFixedWidth(DialogUnitsX(250));

    CGridWidget* grid = m_ui->skillGrid;
    grid->SetFormatString(QStringLiteral("<Skill|^Level"));
    grid->SetColWidthTwips(0, 3000);
    grid->SetColWidthTwips(1, 1675);
    grid->SetStretchColumn(0);
    connect(grid, &CGridWidget::SelectionChanged, this, &CPageProfile::OnGridSelection);
    MakeNumberEdit(m_ui->levelEdit, INT32_MAX);
    PressOnEnter(m_ui->levelEdit, m_ui->setSkillButton);
    connect(m_ui->setSkillButton, &QPushButton::clicked, this, &CPageProfile::OnSetSkill);

    connect(m_ui->profileCombo, &QComboBox::currentIndexChanged, this, &CPageProfile::ShowSelectedProfile);
    // "Load..." is shown for a later use and does nothing yet.
    connect(m_ui->saveButton, &QPushButton::clicked, this, &CPageProfile::OnSave);
    connect(m_ui->saveAsButton, &QPushButton::clicked, this, &CPageProfile::OnSaveAs);

    // Each money row: gold (each "m" counting as 100 gold), silver and copper, then "Set";
    // every "Set", and Enter in any editor of the group, applies the whole group.
    QList<QWidget*> order{grid,
                          m_ui->levelEdit,
                          m_ui->setSkillButton,
                          m_ui->profileCombo,
                          m_ui->loadButton,
                          m_ui->saveButton,
                          m_ui->saveAsButton};
    for (int row = 0; row < kCostingRows; ++row) {
        m_setCosting[row] = findChild<QPushButton*>(QStringLiteral("setCostingButton%1").arg(row));
        // A narrow "Set" at the end of each row, so that the editors keep the room for their digits.
        m_setCosting[row]->setFixedWidth(DialogUnitsX(22));
        connect(m_setCosting[row], &QPushButton::clicked, this, &CPageProfile::OnSetCosting);
        QList<QLineEdit*> edits;
        if (row < kMoneyRows) {
            m_gold[row] = findChild<QLineEdit*>(QStringLiteral("goldEdit%1").arg(row));
            m_silver[row] = findChild<QLineEdit*>(QStringLiteral("silverEdit%1").arg(row));
            m_copper[row] = findChild<QLineEdit*>(QStringLiteral("copperEdit%1").arg(row));
            MakeNumberEdit(m_gold[row], CMoney::kMaxEditorGold);
            MakeNumberEdit(m_silver[row], INT32_MAX);
            MakeNumberEdit(m_copper[row], INT32_MAX);
            edits = {m_gold[row], m_silver[row], m_copper[row]};
        } else {
            MakeNumberEdit(m_ui->markupEdit, INT32_MAX);
            edits = {m_ui->markupEdit};
        }
        for (QLineEdit* edit : edits) {
            PressOnEnter(edit, m_setCosting[row]);
            order << edit;
        }
        order << m_setCosting[row];
    }
    ChainTabOrder(order);
    LayOutHiddenPage(this);
}

CPageProfile::~CPageProfile() = default;

CGridWidget* CPageProfile::Grid() const
{
    return m_ui->skillGrid;
}

QComboBox* CPageProfile::ProfileCombo() const
{
    return m_ui->profileCombo;
}

QString CPageProfile::CostingCaption(int row)
{
    if (row == 0)
        return QStringLiteral("Initial Charge For Crafting");
    if (row < kMoneyRows)
        return QStringLiteral("Cost Per Tier %1 Item").arg(row);
    return QStringLiteral("Percentage Markup");
}

void CPageProfile::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_initialised)
        InitPage();
}

void CPageProfile::InitPage()
{
    m_initialised = true;
    const CRepository& repo = m_context.m_repo;
    const std::string current = repo.CurrentProfileName();

    // The list in its own order; the last entry of the current name is selected, the first
    // entry when no profile carries that name.
    int selected = 0;
    {
        const QSignalBlocker block(m_ui->profileCombo);
        m_ui->profileCombo->clear();
        const auto& profiles = repo.m_profiles.Profiles();
        for (size_t i = 0; i < profiles.size(); ++i) {
            const std::string& name = profiles[i].m_name;
            m_ui->profileCombo->addItem(DecodeDataText(name), QByteArray::fromStdString(name));
            if (name == current)
                selected = static_cast<int>(i);
        }
        m_ui->profileCombo->setCurrentIndex(profiles.empty() ? -1 : selected);
    }
    ShowSelectedProfile();
}

void CPageProfile::ShowSelectedProfile()
{
    CRepository& repo = m_context.m_repo;
    const int index = m_ui->profileCombo->currentIndex();
    const std::string name =
        index < 0 ? std::string() : m_ui->profileCombo->itemData(index).toByteArray().toStdString();
    const CProfile profile = repo.m_profiles.FindProfile(name);
    repo.m_settings.m_currentProfile = name;

    // Every part of each amount shows: gold counts the "m" part as 100 gold each.
    for (int row = 0; row < kMoneyRows; ++row) {
        m_gold[row]->setText(Number(profile.m_costing[row].EditorGold()));
        m_silver[row]->setText(Number(profile.m_costing[row].m_silver));
        m_copper[row]->setText(Number(profile.m_costing[row].m_copper));
    }
    m_ui->markupEdit->setText(Number(profile.m_markupPercent));

    ShowSkills();
    if (m_ui->skillGrid->Rows() > 1) {
        m_ui->skillGrid->SelectRange(1, 0, 1, 1);
        OnGridSelection();
    }
}

void CPageProfile::ShowSkills()
{
    const CRepository& repo = m_context.m_repo;
    const CProfile* profile = repo.m_profiles.Find(repo.CurrentProfileName());
    CGridWidget* grid = m_ui->skillGrid;
    const int row = grid->Row();
    grid->SetRedraw(false);
    grid->SetRows(1);
    m_rowSkills.clear();
    if (profile) {
        for (const CSkillLevel& skill : profile->m_skills) {
            grid->AddItem(DecodeDataText(skill.m_name) + QLatin1Char('\t') + Number(skill.m_level));
            m_rowSkills.push_back(skill.m_name);
        }
    }
    grid->BandRows({false, true});
    if (row > 0 && row < grid->Rows())
        grid->SelectRange(row, 0, row, 1);
    grid->SetRedraw(true);
}

void CPageProfile::OnGridSelection()
{
    const int row = m_ui->skillGrid->Row();
    if (row < 1 || static_cast<size_t>(row) > m_rowSkills.size())
        return;
    const CRepository& repo = m_context.m_repo;
    const std::string& skill = m_rowSkills[static_cast<size_t>(row) - 1];
    const CProfile* profile = repo.m_profiles.Find(repo.CurrentProfileName());
    if (!profile || static_cast<size_t>(row) > profile->m_skills.size())
        return;
    m_ui->skillLabel->setText(DecodeDataText(skill));
    m_ui->levelEdit->setText(Number(profile->m_skills[static_cast<size_t>(row) - 1].m_level));
}

void CPageProfile::OnSetSkill()
{
    const int row = m_ui->skillGrid->Row();
    if (row < 1 || static_cast<size_t>(row) > m_rowSkills.size())
        return;
    // The profile takes the number typed (an empty text is 0) for the first skill of the
    // row's name, which is the one every lookup takes; the grid shows the profile again.
    CRepository& repo = m_context.m_repo;
    repo.m_profiles.SetSkillLevel(repo.CurrentProfileName(), m_rowSkills[static_cast<size_t>(row) - 1],
                                  LeadingInt(m_ui->levelEdit));
    ShowSkills();
}

void CPageProfile::OnSetCosting()
{
    CRepository& repo = m_context.m_repo;
    const std::string current = repo.CurrentProfileName();
    CProfile profile = repo.m_profiles.FindProfile(current);
    // Silver and copper are stored as typed; gold splits into m and gold, and an untouched gold
    // keeps the amount's own m and gold fields.
    for (int row = 0; row < kMoneyRows; ++row) {
        CMoney& amount = profile.m_costing[row];
        amount = CMoney::FromEditors(m_gold[row]->text().toLongLong(), LeadingInt(m_silver[row]),
                                     LeadingInt(m_copper[row]), amount);
    }
    profile.m_markupPercent = LeadingInt(m_ui->markupEdit);
    repo.m_profiles.StoreProfile(current, profile);
}

void CPageProfile::OnSaveAs()
{
    CRepository& repo = m_context.m_repo;
    QString path = m_context.m_prompts.GetSaveFileName(this, FromPath(repo.m_settings.m_profileDir), XmlFileFilter(),
                                                       QStringLiteral("xml"));
    if (path.isEmpty())
        return;
    // The file always ends in ".xml", so that the next start loads it again.
    path = FromPath(WithXmlExtension(ToPath(path)));

    // The profile is named after its file, extension included, like the profiles that ship
    // with the program; values typed but not applied with "Set" are not part of it.
    const QString title = QFileInfo(path).fileName();
    const std::string current = repo.CurrentProfileName();
    CProfile profile = repo.m_profiles.FindProfile(current);
    profile.m_name = EncodeDataText(title);

    if (!WriteProfile(path, profile))
        return;
    // What was set on the current profile is in a file now.
    repo.m_profiles.MarkSaved(current);
    if (profile.m_name == current) {
        repo.m_profiles.SetFileOf(current, ToPath(path));
        return;
    }
    // Saved over another profile, it replaces that profile; under a new name it joins the
    // list. The current profile and the selection stay.
    if (repo.m_profiles.StoreOrAddProfile(profile)) {
        const QSignalBlocker block(m_ui->profileCombo);
        const int selected = m_ui->profileCombo->currentIndex();
        m_ui->profileCombo->addItem(title, QByteArray::fromStdString(profile.m_name));
        m_ui->profileCombo->setCurrentIndex(selected);
    }
    repo.m_profiles.MarkSaved(profile.m_name);
    repo.m_profiles.SetFileOf(profile.m_name, ToPath(path));
}

void CPageProfile::OnSave()
{
    // The current profile goes back to its file as it stands; a profile from no file (none
    // loaded, or only its name known) is saved as a new one.
    CRepository& repo = m_context.m_repo;
    const std::string current = repo.CurrentProfileName();
    const std::string file = repo.m_profiles.FileOf(current);
    if (file.empty() || !repo.m_profiles.Find(current)) {
        OnSaveAs();
        return;
    }
    if (WriteProfile(FromPath(file), repo.m_profiles.FindProfile(current)))
        repo.m_profiles.MarkSaved(current);
}

bool CPageProfile::WriteProfile(const QString& path, const CProfile& profile)
{
    // The file is written beside the target and renamed over it: a failure leaves any old
    // file as it was, the list as it was, and the user learns that the profile was not saved.
    std::string reason;
    if (WriteProfileFile(ToPath(path), profile, &reason))
        return true;
    m_context.m_prompts.ShowMessage(this, CannotWriteMessage(path, reason));
    return false;
}
