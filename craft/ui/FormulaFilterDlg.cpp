/*
 * A dialog with two check-box trees filled from the constant name tables below. The constructor
 * only takes the designer form's two trees and sets their hot tracking and icon size. setVisible
 * calls FillTrees each time the dialog goes from hidden to shown. FillTrees clears both trees and
 * rebuilds one root per table through AddRoot, every item using image 0 of the shared image list.
 */
#include "FormulaFilterDlg.h"

#include "common/ui/DialogUnits.h"
#include "common/ui/ImageList.h"
#include "ui_FormulaFilterDlg.h"

#include <QTreeWidget>

namespace {

// AddRoot does not sort, so each table's order is the order shown.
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

// Laid out two per line, the entries are read left to right, row by row.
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

// A root with its children appended in order, unchecked, then expanded.
template <size_t N>
void AddRoot(QTreeWidget* tree, const QIcon& icon, const char* text, const char* const (&children)[N])
{
    // Built with the tree as parent, the item is appended as a top-level item and owned by the
    // tree.
    auto* root = new QTreeWidgetItem(tree, {QString::fromLatin1(text)});
    root->setIcon(0, icon);
    root->setFlags(root->flags() | Qt::ItemIsUserCheckable);
    // Setting a check state gives the item a visible check box, starting unchecked.
    root->setCheckState(0, Qt::Unchecked);
    for (const char* child : children) {
        // Each child is appended under the root in table order.
        auto* item = new QTreeWidgetItem(root, {QString::fromLatin1(child)});
        item->setIcon(0, icon);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    // Expanding after the children are added opens the root with all of them in view.
    root->setExpanded(true);
}

} // namespace

CFormulaFilterDlg::CFormulaFilterDlg(const CImageList& images, QWidget* parent)
    : QDialog(parent)
    , m_images(images)
    , m_ui(std::make_unique<Ui::FormulaFilterDlg>())
{
    // setupUi creates the form's widgets as children of this dialog. The two tree pointers refer
    // to those widgets.
    m_ui->setupUi(this);
    m_craftTree = m_ui->craftTree;
    m_adventureTree = m_ui->adventureTree;
    for (QTreeWidget* tree : {m_craftTree, m_adventureTree}) {
        tree->setMouseTracking(true); // hot tracking
        // The icon size matches the image list's images.
        tree->setIconSize(QSize(CImageList::kImageSize, CImageList::kImageSize));
    }
    // "All" and "None" have nothing to act on: the check marks have no reader.
    resize(DialogUnitsX(343), DialogUnitsY(294));
}

// Defined here, where Ui::FormulaFilterDlg is a complete type, as std::unique_ptr needs in order
// to delete it.
CFormulaFilterDlg::~CFormulaFilterDlg() = default;

// A repeated setVisible(true) while the dialog is already shown does not refill the trees, so it
// keeps the current check marks.
void CFormulaFilterDlg::setVisible(bool visible)
{
    // Every opening starts from fresh trees: no check mark survives a closing.
    if (visible && !isVisible())
        FillTrees();
    // Filling first means the dialog appears with its trees already built.
    QDialog::setVisible(visible);
}

void CFormulaFilterDlg::FillTrees()
{
    // A single icon reference serves every root and child in both trees.
    const QIcon& icon = m_images.Icon(0);
    // Clearing deletes the previous items, which resets every check mark.
    m_craftTree->clear();
    AddRoot(m_craftTree, icon, "Craft Skills", kCraftSkills);

    m_adventureTree->clear();
    // The adventure tree gets four roots, in this order.
    AddRoot(m_adventureTree, icon, "Class Filters", kClasses);
    AddRoot(m_adventureTree, icon, "Biped Adventure Skills", kBipedSkills);
    AddRoot(m_adventureTree, icon, "Dragon Adventure Skills", kDragonSkills);
    AddRoot(m_adventureTree, icon, "Defense", kDefenses);
}
