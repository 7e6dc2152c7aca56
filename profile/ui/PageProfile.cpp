#include "PageProfile.h"

#include "BandedGrid.h"

#include "common/ui/CalcContext.h"
#include "common/ui/DialogUnits.h"
#include "common/ui/GridWidget.h"
#include "common/ui/NumberValidator.h"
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

// An edit box that takes digits only, up to the largest value of the field behind it.
QLineEdit* DigitEdit(QWidget* parent, const QString& name, const QString& accessibleName, const QRect& rect,
                     int64_t max = INT32_MAX)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(accessibleName);
    edit->setValidator(new CNumberValidator(max, edit));
    edit->setGeometry(rect);
    return edit;
}

QLabel* Label(QWidget* parent, const QString& text, const QRect& rect)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    return label;
}

QPushButton* Button(QWidget* parent, const QString& text, const QString& name, const QRect& rect)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(rect);
    button->setAutoDefault(false);
    return button;
}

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
{
    CreateSkillGroup();
    CreateProfileGroup();
    CreateCostingGroup();
    SetTabOrder();
}

QString CPageProfile::CostingCaption(int row)
{
    if (row == 0)
        return QStringLiteral("Initial Charge For Crafting");
    if (row < kMoneyRows)
        return QStringLiteral("Cost Per Tier %1 Item").arg(row);
    return QStringLiteral("Percentage Markup");
}

void CPageProfile::CreateSkillGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Skill Matrix"), this);
    group->setGeometry(DialogRect(4, 4, 240, 326));

    m_grid = new CGridWidget(this);
    m_grid->setObjectName(QStringLiteral("skillGrid"));
    m_grid->setAccessibleName(QStringLiteral("Skill Matrix"));
    m_grid->setGeometry(DialogRect(10, 16, 228, 286));
    m_grid->SetFormatString(QStringLiteral("<Skill|^Level"));
    m_grid->SetColWidthTwips(0, 3000);
    m_grid->SetColWidthTwips(1, 1675);
    connect(m_grid, &CGridWidget::SelectionChanged, this, &CPageProfile::OnGridSelection);
    // The grid is as wide as its columns, and the group closes around it.
    m_grid->resize(m_grid->PreferredWidth(), m_grid->height());
    group->resize(m_grid->geometry().right() + DialogUnitsX(6) - group->x(), group->height());

    m_skillLabel = Label(this, QStringLiteral("Skill"), DialogRect(10, 308, 100, 10));
    m_skillLabel->setObjectName(QStringLiteral("skillLabel"));
    m_levelEdit = DigitEdit(this, QStringLiteral("levelEdit"), QStringLiteral("Level"), DialogRect(112, 306, 60, 13));
    m_setSkill = Button(this, QStringLiteral("Set"), QStringLiteral("setSkillButton"), DialogRect(178, 305, 54, 15));
    // "Set" ends where the grid ends, the level edit beside it.
    m_setSkill->move(m_grid->geometry().right() + 1 - m_setSkill->width(), m_setSkill->y());
    m_levelEdit->move(m_setSkill->x() - DialogUnitsX(4) - m_levelEdit->width(), m_levelEdit->y());
    connect(m_setSkill, &QPushButton::clicked, this, &CPageProfile::OnSetSkill);
}

void CPageProfile::CreateProfileGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Profile Information"), this);
    group->setGeometry(DialogRect(250, 4, 250, 56));

    auto* label = Label(this, QStringLiteral("Profile"), DialogRect(258, 20, 30, 10));
    m_profileCombo = new QComboBox(this);
    m_profileCombo->setObjectName(QStringLiteral("profileCombo"));
    m_profileCombo->setAccessibleName(QStringLiteral("Profile"));
    m_profileCombo->setGeometry(DialogRect(290, 18, 202, 14));
    label->setBuddy(m_profileCombo);
    connect(m_profileCombo, &QComboBox::currentIndexChanged, this, &CPageProfile::ShowSelectedProfile);

    // "Load..." is shown for a later use and does nothing yet.
    m_load = Button(this, QStringLiteral("Load..."), QStringLiteral("loadButton"), DialogRect(290, 38, 60, 15));
    m_load->setEnabled(false);
    m_saveAs = Button(this, QStringLiteral("Save As..."), QStringLiteral("saveAsButton"), DialogRect(356, 38, 60, 15));
    connect(m_saveAs, &QPushButton::clicked, this, &CPageProfile::OnSaveAs);
}

void CPageProfile::CreateCostingGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Costing Model"), this);
    group->setGeometry(DialogRect(250, 66, 250, 160));

    // Each money row: its caption, then gold (each "m" counting as 100 gold), silver and copper.
    struct Coin
    {
        std::array<QLineEdit*, kMoneyRows>& edits;
        const char* unit;
        const char* name;
        int64_t max;
    };
    const Coin coins[] = {{m_gold, "g", "goldEdit%1", CMoney::kMaxEditorGold},
                          {m_silver, "s", "silverEdit%1", INT32_MAX},
                          {m_copper, "c", "copperEdit%1", INT32_MAX}};
    constexpr int kEditX = 360, kEditWidth = 30, kCoinStep = 38;
    for (int row = 0; row < kCostingRows; ++row) {
        const int y = 82 + row * 18;
        const QString caption = CostingCaption(row);
        Label(this, caption, DialogRect(258, y + 2, 100, 10));
        if (row < kMoneyRows) {
            for (int c = 0; c < 3; ++c) {
                const Coin& coin = coins[c];
                const QString unit = QString::fromLatin1(coin.unit);
                const int x = kEditX + c * kCoinStep;
                coin.edits[row] =
                    DigitEdit(this, QString::fromLatin1(coin.name).arg(row), caption + QLatin1Char(' ') + unit,
                              DialogRect(x, y, kEditWidth, 13), coin.max);
                Label(this, unit, DialogRect(x + kEditWidth + 1, y + 2, 6, 10));
            }
        } else {
            m_markup = DigitEdit(this, QStringLiteral("markupEdit"), caption, DialogRect(kEditX, y, kEditWidth, 13));
            Label(this, QStringLiteral("%"), DialogRect(kEditX + kEditWidth + 1, y + 2, 8, 10));
        }
        // Every "Set" applies the whole group.
        m_setCosting[row] = Button(this, QStringLiteral("Set"), QStringLiteral("setCostingButton%1").arg(row),
                                   DialogRect(474, y - 1, 22, 15));
        m_setCosting[row]->setAccessibleDescription(caption);
        connect(m_setCosting[row], &QPushButton::clicked, this, &CPageProfile::OnSetCosting);
    }
}

void CPageProfile::SetTabOrder()
{
    QList<QWidget*> order{m_grid, m_levelEdit, m_setSkill, m_profileCombo, m_load, m_saveAs};
    for (int row = 0; row < kCostingRows; ++row) {
        if (row < kMoneyRows)
            order << m_gold[row] << m_silver[row] << m_copper[row];
        else
            order << m_markup;
        order << m_setCosting[row];
    }
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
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
        const QSignalBlocker block(m_profileCombo);
        m_profileCombo->clear();
        const auto& profiles = repo.m_profiles.Profiles();
        for (size_t i = 0; i < profiles.size(); ++i) {
            const std::string& name = profiles[i].m_name;
            m_profileCombo->addItem(DecodeDataText(name), QByteArray::fromStdString(name));
            if (name == current)
                selected = static_cast<int>(i);
        }
        m_profileCombo->setCurrentIndex(profiles.empty() ? -1 : selected);
    }
    ShowSelectedProfile();
}

void CPageProfile::ShowSelectedProfile()
{
    CRepository& repo = m_context.m_repo;
    const int index = m_profileCombo->currentIndex();
    const std::string name = index < 0 ? std::string() : m_profileCombo->itemData(index).toByteArray().toStdString();
    const CProfile profile = repo.m_profiles.FindProfile(name);
    repo.m_settings.m_currentProfile = name;

    // Every part of each amount shows: gold counts the "m" part as 100 gold each.
    for (int row = 0; row < kMoneyRows; ++row) {
        m_gold[row]->setText(Number(profile.m_costing[row].EditorGold()));
        m_silver[row]->setText(Number(profile.m_costing[row].m_silver));
        m_copper[row]->setText(Number(profile.m_costing[row].m_copper));
    }
    m_markup->setText(Number(profile.m_markupPercent));

    m_grid->SetRedraw(false);
    m_grid->SetRows(1);
    m_grid->SetFormatString(QStringLiteral("<Skill|^Level"));
    m_grid->SetColWidthTwips(0, 3000);
    m_grid->SetColWidthTwips(1, 1675);
    m_rowSkills.clear();
    for (const CSkillLevel& skill : profile.m_skills) {
        m_grid->AddItem(DecodeDataText(skill.m_name) + QLatin1Char('\t') + Number(skill.m_level));
        m_rowSkills.push_back(skill.m_name);
    }
    BandTwoColumnGrid(*m_grid);
    if (m_grid->Rows() > 1) {
        m_grid->SelectRange(1, 0, 1, 1);
        OnGridSelection();
    }
    m_grid->SetRedraw(true);
}

void CPageProfile::OnGridSelection()
{
    const int row = m_grid->Row();
    if (row < 1)
        return;
    m_skillLabel->setText(m_grid->TextMatrix(row, 0));
    m_levelEdit->setText(m_grid->TextMatrix(row, 1));
}

void CPageProfile::OnSetSkill()
{
    const int row = m_grid->Row();
    if (row < 1 || static_cast<size_t>(row) > m_rowSkills.size())
        return;
    // The cell shows the level as typed; the profile takes its number (an empty text is 0).
    m_grid->SetTextMatrix(row, 1, m_levelEdit->text());
    CRepository& repo = m_context.m_repo;
    repo.m_profiles.SetSkillLevel(repo.CurrentProfileName(), m_rowSkills[static_cast<size_t>(row) - 1],
                                  LeadingInt(m_levelEdit));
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
    profile.m_markupPercent = LeadingInt(m_markup);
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

    // The file is written beside the target and renamed over it: a failure leaves any old
    // file as it was, the list as it was, and the user learns that the profile was not saved.
    std::string reason;
    if (!WriteProfileFile(ToPath(path), profile, &reason)) {
        m_context.m_prompts.ShowMessage(this, CannotWriteMessage(path, reason));
        return;
    }
    // What was set on the current profile is in a file now.
    repo.m_profiles.MarkSaved(current);
    if (profile.m_name == current)
        return;
    // Saved over another profile, it replaces that profile; under a new name it joins the
    // list. The current profile and the selection stay.
    if (repo.m_profiles.StoreOrAddProfile(profile)) {
        const QSignalBlocker block(m_profileCombo);
        const int selected = m_profileCombo->currentIndex();
        m_profileCombo->addItem(title, QByteArray::fromStdString(profile.m_name));
        m_profileCombo->setCurrentIndex(selected);
    }
    repo.m_profiles.MarkSaved(profile.m_name);
}
