#include "FormulaFilterDlg.h"

#include "common/ui/DialogUnits.h"
#include "common/ui/ImageList.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>

namespace {

const char* const kCraftSkills[] = {
    "Armorcraft",
    "Carpentry",
    "Clothworking",
    "Cooking",
    "Earthencraft",
    "Enchanting",
    "Essence Harvesting",
    "Essence Shaping",
    "Essence Structuring",
    "Fishing",
    "Fitting",
    "Fletching",
    "Foraging",
    "Gemworking",
    "Jewelcraft",
    "Leatherworking",
    "Logging",
    "Lumbering",
    "Masonry",
    "Metalworking",
    "Mining",
    "Quarrying",
    "Salvaging",
    "Scalecraft",
    "Sculpting",
    "Smelting",
    "Spellcraft",
    "Spinning",
    "Stoneworking",
    "Tailoring",
    "Tanning",
    "Tinkering",
    "Transmutation",
    "Weaponcraft",
    "Weaving",
    "Woodworking",
};

const char* const kClasses[] = {
    "Blood Mage (BLDM)",     "Battlemage (BTLM)",
    "Berserker (BRSK)",      "Chaos Warrior (CHSW)",
    "Cleric (CLRC)",         "Conjurer (CONJ)",
    "Crossbowman (CRSB)",    "Dragon (DRAG)",
    "Druid (DRU)",           "Elemental Archer (ELAR)",
    "Flame Disciple (FLMD)", "Guardian (GRDN)",
    "Healer (HLR)",          "Hermit Mage",
    "Ice Disciple (ICED)",   "Knight of Creation (KNOC)",
    "Mage (MAGE)",           "Monk (MONK)",
    "Paladin (PLDN)",        "Ranger (RNGR)",
    "Reaver (RVR)",          "Scout (SCT)",
    "Shaman (SHMN)",         "Sorcerer (SORC)",
    "Spearman (SPRM)",       "Spirit Disciple (SPRD)",
    "Spiritist (SPRT)",      "Storm Disciple (STMD)",
    "Warrior (WAR)",         "Wizard (WIZ)",
};

const char* const kBipedSkills[] = {
    "Augmentation",   "Blight",         "Bow",     "Crossbow",       "Energy",          "Flame",          "Ice",
    "Life",           "Mind",           "Nature",  "One Hand Crush", "One Hand Pierce", "One Hand Slash", "Spirit",
    "Two Hand Crush", "Two Hand Slash", "Unarmed",
};

const char* const kDragonSkills[] = {
    "Dragon Breath", "Eminence", "Primal Vengence", "Primal", "Tooth and Claw", "Vital Defiance",
};

const char* const kDefenses[] = {
    "Armor",
    "Blight Resistance",
    "Blight Ward",
    "Block",
    "Crush Resistance",
    "Crush Ward",
    "Energy Resistance",
    "Energy Ward",
    "Flame Resistance",
    "Flame Ward",
    "Ice Resistance",
    "Ice Ward",
    "Life Resistance",
    "Life Ward",
    "Mind Resistance",
    "Mind Ward",
    "Nature Resistance",
    "Nature Ward",
    "Parry",
    "Pierce Resistance",
    "Pierce Ward",
    "Primal Resistance",
    "Primal Ward",
    "Slash Resistance",
    "Slash Ward",
    "Spirit Resistance",
    "Spirit Ward",
};

QTreeWidget* MakeTree(const QString& name, const QRect& rect, QWidget* parent)
{
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(name);
    tree->setGeometry(rect);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(true);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setMouseTracking(true); // hot tracking
    tree->setIconSize(QSize(CImageList::kImageSize, CImageList::kImageSize));
    return tree;
}

// A root with its children appended in order, unchecked, then expanded.
template <size_t N>
void AddRoot(QTreeWidget* tree, const QIcon& icon, const char* text, const char* const (&children)[N])
{
    auto* root = new QTreeWidgetItem(tree, {QString::fromLatin1(text)});
    root->setIcon(0, icon);
    root->setFlags(root->flags() | Qt::ItemIsUserCheckable);
    root->setCheckState(0, Qt::Unchecked);
    for (const char* child : children) {
        auto* item = new QTreeWidgetItem(root, {QString::fromLatin1(child)});
        item->setIcon(0, icon);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    root->setExpanded(true);
}

} // namespace

CFormulaFilterDlg::CFormulaFilterDlg(const CImageList& images, QWidget* parent)
    : QDialog(parent)
    , m_images(images)
{
    setObjectName(QStringLiteral("formulaFilterDlg"));
    setWindowTitle(QStringLiteral("Select Formulas To Filter"));
    setFixedSize(DialogUnitsX(343), DialogUnitsY(294));

    auto* byCraft = new QGroupBox(QStringLiteral("By Craft"), this);
    byCraft->setGeometry(DialogRect(4, 4, 166, 269));
    auto* byAdventure = new QGroupBox(QStringLiteral("By Adventure"), this);
    byAdventure->setGeometry(DialogRect(173, 4, 166, 269));

    m_craftTree = MakeTree(QStringLiteral("craftTree"), DialogRect(12, 17, 150, 239), this);
    m_craftTree->setAccessibleName(byCraft->title());
    m_adventureTree = MakeTree(QStringLiteral("adventureTree"), DialogRect(181, 17, 150, 239), this);
    m_adventureTree->setAccessibleName(byAdventure->title());

    // "All" and "None" have nothing to act on: the check marks have no reader.
    const struct
    {
        const char* text;
        const char* name;
        QRect rect;
    } buttons[] = {
        {"None", "craftNoneButton", DialogRect(75, 257, 42, 12)},
        {"All", "craftAllButton", DialogRect(119, 257, 42, 12)},
        {"None", "adventureNoneButton", DialogRect(244, 257, 42, 12)},
        {"All", "adventureAllButton", DialogRect(288, 257, 42, 12)},
    };
    QPushButton* made[4];
    int i = 0;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGeometry(b.rect);
        button->setAutoDefault(false);
        made[i++] = button;
    }

    auto* filter = new QPushButton(QStringLiteral("Filter"), this);
    filter->setObjectName(QStringLiteral("filterButton"));
    filter->setGeometry(DialogRect(235, 276, 50, 14));
    filter->setDefault(true);
    connect(filter, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setGeometry(DialogRect(288, 276, 50, 14));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Left tree and its buttons, then the right tree and its buttons, then the dialog's own.
    setTabOrder(m_craftTree, made[0]);
    setTabOrder(made[0], made[1]);
    setTabOrder(made[1], m_adventureTree);
    setTabOrder(m_adventureTree, made[2]);
    setTabOrder(made[2], made[3]);
    setTabOrder(made[3], filter);
    setTabOrder(filter, cancel);
}

void CFormulaFilterDlg::setVisible(bool visible)
{
    // Every opening starts from fresh trees: no check mark survives a closing.
    if (visible && !isVisible())
        FillTrees();
    QDialog::setVisible(visible);
}

void CFormulaFilterDlg::FillTrees()
{
    const QIcon& icon = m_images.Icon(0);
    m_craftTree->clear();
    AddRoot(m_craftTree, icon, "Craft Skills", kCraftSkills);

    m_adventureTree->clear();
    AddRoot(m_adventureTree, icon, "Class Filters", kClasses);
    AddRoot(m_adventureTree, icon, "Biped Adventure Skills", kBipedSkills);
    AddRoot(m_adventureTree, icon, "Dragon Adventure Skills", kDragonSkills);
    AddRoot(m_adventureTree, icon, "Defense", kDefenses);
}
