#include "CaptionsFit.h"
#include "PageTestContext.h"
#include "ScriptedPrompts.h"

#include "common/ui/CalcContext.h"
#include "common/ui/GridWidget.h"
#include "common/ui/ImageList.h"
#include "craft/Calculation.h"
#include "data/Repository.h"
#include "order/Order.h"
#include "profile/ui/PageProfile.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kDataDir = QStringLiteral(VELDRAS_TEST_DATA "/gui/profile");

// The page on its own repository, order, settings and scripted prompts.
struct Page : CPageTestContext
{
    explicit Page(const std::string& currentProfile = "", const QString& dataDir = kDataDir)
    {
        LoadRepository(repo, store, dataDir.toStdString());
        if (!currentProfile.empty())
            repo.m_settings.m_currentProfile = currentProfile;
        page = std::make_unique<CPageProfile>(context);
    }

    void Show() const
    {
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }

    template <typename T> T* Get(const QString& name) const
    {
        T* widget = page->findChild<T*>(name);
        Q_ASSERT(widget);
        return widget;
    }
    QLineEdit* Edit(const QString& name) const { return Get<QLineEdit>(name); }
    // The gold, silver and copper editors of a costing row as "g s c".
    QString Coins(int row) const
    {
        return Edit(QStringLiteral("goldEdit%1").arg(row))->text() + ' ' +
            Edit(QStringLiteral("silverEdit%1").arg(row))->text() + ' ' +
            Edit(QStringLiteral("copperEdit%1").arg(row))->text();
    }
    void Click(const QString& name) const { QTest::mouseClick(Get<QPushButton>(name), Qt::LeftButton); }

    QStringList GridRows() const
    {
        QStringList rows;
        const CGridWidget& grid = *page->Grid();
        for (int r = 1; r < grid.Rows(); ++r)
            rows << grid.TextMatrix(r, 0) + QLatin1Char(' ') + grid.TextMatrix(r, 1);
        return rows;
    }
    QStringList ComboItems() const
    {
        QStringList items;
        for (int i = 0; i < page->ProfileCombo()->count(); ++i)
            items << page->ProfileCombo()->itemText(i);
        return items;
    }
    QStringList ProfileNames() const
    {
        QStringList names;
        for (const CProfile& p : repo.m_profiles.Profiles())
            names << QString::fromStdString(p.m_name);
        return names;
    }
    QString Current() const { return QString::fromStdString(repo.CurrentProfileName()); }

    std::unique_ptr<CPageProfile> page;
};

// The current skill level the Craft page's requirement line of "Iron Nail" shows.
QString NailSkillLevel(const CRepository& repo)
{
    const CFormula* nail = repo.FindFormulaAnyCraft("Iron Nail");
    Q_ASSERT(nail);
    const CResourceLines lines(repo, *nail, {});
    return lines.Count() == 0 ? QString() : QString::fromStdString(lines.Line(0).m_curSkill);
}

} // namespace

class PageProfileTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ApplyDesignFont(); }

    void captionsFitAndEveryControlIsNamed()
    {
        Page p;
        p.Show();
        const QStringList faults = CaptionsThatDoNotFit(p.page.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));

        for (QWidget* w : p.page->findChildren<QWidget*>()) {
            if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(p.page.get()) || w->window() != p.page->window())
                continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            QVERIFY2(a && !a->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
        }
        QCOMPARE(p.page->Grid()->accessibleName(), QStringLiteral("Skill Matrix"));
        QVERIFY(!p.Get<QPushButton>(QStringLiteral("loadButton"))->isEnabled());
        QVERIFY(p.Get<QPushButton>(QStringLiteral("saveAsButton"))->isEnabled());
    }

    // The page fills itself when first shown: the stored current profile is selected, and a
    // name that no profile carries gives way to the first listed profile then.
    void firstShowSelectsTheCurrentProfile_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("rows");
        // "g s c" of the charge and tiers 1 and 6 (gold counting each "m" as 100), then the markup
        QTest::addColumn<QStringList>("costing");
        QTest::newRow("known") << "Master.xml"
                               << "Master.xml" << QStringList{"Metalworking 200"}
                               << QStringList{"0 9 0", "0 0 0", "0 0 0", "30"};
        QTest::newRow("unknown") << "Optimum.xml"
                                 << "Apprentice.xml" << QStringList{"Metalworking 50", "Mining 20", "Metalworking 999"}
                                 << QStringList{"2 5 10", "0 0 100", "100 3 0", "5"};
    }
    void firstShowSelectsTheCurrentProfile()
    {
        QFETCH(QString, stored);
        QFETCH(QString, current);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, costing);
        Page p(stored.toStdString());
        QCOMPARE(p.Current(), stored); // nothing changes before the page is shown
        p.Show();
        QCOMPARE(p.Current(), current);
        QCOMPARE(p.ComboItems(), (QStringList{"Apprentice.xml", "Master.xml"}));
        QCOMPARE(p.page->ProfileCombo()->currentText(), current);
        QCOMPARE(p.GridRows(), rows);

        QCOMPARE((QStringList{p.Coins(0), p.Coins(1), p.Coins(6), p.Edit(QStringLiteral("markupEdit"))->text()}),
                 costing);

        // The first skill is selected and shown below the grid; rows are banded.
        const CGridWidget& grid = *p.page->Grid();
        QCOMPARE(grid.Row(), 1);
        QCOMPARE(grid.RowSel(), 1);
        QCOMPARE(grid.ColSel(), 1);
        QCOMPARE(p.Get<QLabel>(QStringLiteral("skillLabel"))->text(), QStringLiteral("Metalworking"));
        QCOMPARE(p.Edit(QStringLiteral("levelEdit"))->text(), rows.front().section(' ', 1));
        QCOMPARE(grid.CellBackColor(1, 0), ColorFromBgr(0xFFF0F0));
        QCOMPARE(grid.CellBackColor(1, 1), ColorFromBgr(0xF8E8E8));
        if (grid.Rows() > 2) {
            QCOMPARE(grid.CellBackColor(2, 0), ColorFromBgr(0xF0F0F0));
            QCOMPARE(grid.CellBackColor(2, 1), ColorFromBgr(0xE8E8E8));
        }
    }

    void emptyProfileDirectoryShowsABlankProfile()
    {
        QTemporaryDir empty;
        Page p("", empty.path());
        p.Show();
        QCOMPARE(p.page->ProfileCombo()->count(), 0);
        QCOMPARE(p.Current(), QString());
        QCOMPARE(p.page->Grid()->Rows(), 1);
        QCOMPARE(p.Get<QLabel>(QStringLiteral("skillLabel"))->text(), QStringLiteral("Skill"));
        for (const char* name : {"goldEdit0", "silverEdit0", "copperEdit3", "markupEdit"})
            QCOMPARE(p.Edit(QString::fromLatin1(name))->text(), QStringLiteral("0"));
    }

    // The profile chosen here is the one the Craft page's requirement lines are worked out
    // with (the Craft page asks the calculation for them with the current profile).
    void chosenProfileDrivesTheCraftLines()
    {
        Page p("Optimum.xml");
        QCOMPARE(NailSkillLevel(p.repo), QStringLiteral("0")); // unknown profile: level 0
        p.Show();
        QCOMPARE(NailSkillLevel(p.repo), QStringLiteral("50"));

        QComboBox* combo = p.page->ProfileCombo();
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(p.Current(), QStringLiteral("Master.xml"));
        QCOMPARE(p.GridRows(), QStringList{"Metalworking 200"});
        QCOMPARE(NailSkillLevel(p.repo), QStringLiteral("200"));

        // A level set on the page reaches the lines too.
        p.Edit(QStringLiteral("levelEdit"))->setText(QStringLiteral("120"));
        p.Click(QStringLiteral("setSkillButton"));
        QCOMPARE(NailSkillLevel(p.repo), QStringLiteral("120"));
    }

    // "Set" gives the first skill of the row's name the number typed, and the grid shows the
    // profile again: a later row of that name keeps its own, unused level.
    void skillSetWritesTheCellAndTheFirstSkillOfItsName_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("shownRow");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("level");
        QTest::newRow("level") << 2 << "35" << 2 << "35" << 35;
        QTest::newRow("empty") << 2 << "" << 2 << "0" << 0;
        QTest::newRow("duplicate name") << 3 << "75" << 1 << "75" << 75;
        QTest::newRow("letters refused") << 2 << "4x2" << 2 << "42" << 42;
    }
    void skillSetWritesTheCellAndTheFirstSkillOfItsName()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(int, shownRow);
        QFETCH(QString, cell);
        QFETCH(int, level);
        Page p("Apprentice.xml");
        p.Show();
        CGridWidget& grid = *p.page->Grid();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualRect(grid.model()->index(row - 1, 0)).center());
        QCOMPARE(p.Get<QLabel>(QStringLiteral("skillLabel"))->text(), grid.TextMatrix(row, 0));
        QCOMPARE(p.Edit(QStringLiteral("levelEdit"))->text(), grid.TextMatrix(row, 1));

        QLineEdit* edit = p.Edit(QStringLiteral("levelEdit"));
        edit->clear();
        QTest::keyClicks(edit, typed);
        p.Click(QStringLiteral("setSkillButton"));
        QCOMPARE(grid.TextMatrix(shownRow, 1), cell);
        QCOMPARE(grid.Row(), row);
        const std::string skill = grid.TextMatrix(row, 0).toStdString();
        // Lookups and "Set" take the first skill of a name.
        QCOMPARE(p.repo.m_profiles.GetSkillLevel("Apprentice.xml", skill), level);
        // Nothing is written to a file.
        QCOMPARE(p.repo.m_profiles.FindProfile("Master.xml").m_skills.front().m_level, 200);
    }

    // Enter in the level box or in a costing box sets, as its "Set" does; "Save" writes the
    // current profile back to the file it was read from, asking nothing.
    void saveWritesTheProfileToItsFile()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Profiles")));
        for (const QString& name : QDir(kDataDir + QStringLiteral("/Profiles")).entryList(QDir::Files))
            QVERIFY(QFile::copy(kDataDir + QStringLiteral("/Profiles/") + name,
                                dir.filePath(QStringLiteral("Profiles/") + name)));
        Page p("Apprentice.xml", dir.path());
        p.Show();
        CGridWidget& grid = *p.page->Grid();
        grid.SelectRange(2, 0, 2, 1);
        QLineEdit* level = p.Edit(QStringLiteral("levelEdit"));
        level->clear();
        QTest::keyClicks(level, QStringLiteral("35"));
        QTest::keyClick(level, Qt::Key_Return);
        QCOMPARE(grid.TextMatrix(2, 1), QStringLiteral("35"));
        QLineEdit* markup = p.Edit(QStringLiteral("markupEdit"));
        markup->clear();
        QTest::keyClicks(markup, QStringLiteral("12"));
        QTest::keyClick(markup, Qt::Key_Enter);
        QCOMPARE(p.repo.m_profiles.GetMarkupPercent("Apprentice.xml"), 12);
        QCOMPARE(p.repo.m_profiles.ModifiedProfiles(), std::vector<std::string>{"Apprentice.xml"});

        p.Click(QStringLiteral("saveButton"));
        QVERIFY(p.prompts.m_dialogs.isEmpty());
        QVERIFY(p.prompts.m_messages.isEmpty());
        CProfile saved;
        QVERIFY(ReadProfileFile(dir.filePath(QStringLiteral("Profiles/Apprentice.xml")).toStdString(), saved));
        QCOMPARE(saved.m_skills[1].m_level, 35);
        QCOMPARE(saved.m_markupPercent, 12);
        QVERIFY(p.repo.m_profiles.ModifiedProfiles().empty());

        // Saved under a new name, that file is the profile's from then on.
        const QString renamed = dir.filePath(QStringLiteral("Guild.xml"));
        p.prompts.m_paths << renamed;
        p.Click(QStringLiteral("saveAsButton"));
        QCOMPARE(p.prompts.m_dialogs.size(), 1);
        QCOMPARE(p.repo.m_profiles.FileOf("Guild.xml"), renamed.toStdString());
    }

    void costingSetAppliesTheWholeGroup_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("charge row") << "setCostingButton0";
        QTest::newRow("tier 4 row") << "setCostingButton4";
        QTest::newRow("markup row") << "setCostingButton7";
    }
    void costingSetAppliesTheWholeGroup()
    {
        QFETCH(QString, button);
        Page p("Apprentice.xml");
        p.Show();
        p.Edit(QStringLiteral("silverEdit0"))->setText(QStringLiteral("7"));
        p.Edit(QStringLiteral("copperEdit0"))->setText(QStringLiteral("8"));
        p.Edit(QStringLiteral("copperEdit1"))->setText(QStringLiteral("1500"));
        p.Edit(QStringLiteral("silverEdit6"))->setText(QString());
        p.Edit(QStringLiteral("markupEdit"))->setText(QStringLiteral("12"));
        QCOMPARE(p.repo.m_profiles.GetMarkupPercent("Apprentice.xml"), 5); // typed, not yet applied
        p.Click(button);

        const CProfile stored = p.repo.m_profiles.FindProfile("Apprentice.xml");
        // Untouched gold keeps the "m" and gold parts read from the file; silver and copper are
        // stored as typed.
        QCOMPARE(stored.m_costing[0].Format(), std::string("2g 7s 8c "));
        QCOMPARE(stored.m_costing[1].m_copper, 1500);
        QCOMPARE(stored.m_costing[1].m_silver, 0);
        QCOMPARE(stored.m_costing[6].Format(), std::string("1m "));
        QCOMPARE(stored.m_markupPercent, 12);
        QCOMPARE(stored.m_skills.size(), size_t(3));

        // A gold typed anew splits into m and gold.
        p.Edit(QStringLiteral("goldEdit1"))->setText(QStringLiteral("250"));
        p.Click(button);
        QCOMPARE(p.repo.m_profiles.FindProfile("Apprentice.xml").m_costing[1].Format(), std::string("2m 50g 1500c "));
    }

    // Each costing row shows every part of its amount, and "Set" without typing keeps them all.
    void costingRowsShowAndKeepEveryPart()
    {
        Page p("Journeyman.xml", QStringLiteral(VELDRAS_SOURCE_DIR "/Config"));
        p.Show();
        QCOMPARE(p.Current(), QStringLiteral("Journeyman.xml"));
        QCOMPARE(CPageProfile::CostingCaption(6), QStringLiteral("Cost Per Tier 6 Item"));
        QCOMPARE(p.Coins(6), QStringLiteral("1 250 0"));
        const CProfile before = p.repo.m_profiles.FindProfile("Journeyman.xml");
        QCOMPARE(before.m_costing[6].Format(), std::string("1g 250s "));
        p.Click(QStringLiteral("setCostingButton6"));
        QCOMPARE(p.repo.m_profiles.FindProfile("Journeyman.xml"), before);

        // "1m 3s": the "m" shows as 100 gold and stays an "m" through "Set".
        Page q("Apprentice.xml");
        q.Show();
        QCOMPARE(q.Coins(6), QStringLiteral("100 3 0"));
        const CProfile apprentice = q.repo.m_profiles.FindProfile("Apprentice.xml");
        q.Click(QStringLiteral("setCostingButton0"));
        QCOMPARE(q.repo.m_profiles.FindProfile("Apprentice.xml"), apprentice);
    }

    // A number editor takes no more than its field stores: what is typed is what is saved.
    void editorsTakeWhatTheirFieldsStore()
    {
        Page p("Apprentice.xml");
        p.Show();
        const struct
        {
            const char* edit;
            const char* typed;
            const char* kept;
        } cases[] = {
            {"levelEdit", "99999999999", "999999999"},      {"levelEdit", "21474836470", "2147483647"},
            {"markupEdit", "99999999999", "999999999"},     {"silverEdit2", "21474836489", "214748364"},
            {"copperEdit2", "2147483647", "2147483647"},    {"goldEdit2", "9999999999999", "99999999999"},
            {"goldEdit3", "2147483647999", "214748364799"},
        };
        for (const auto& c : cases) {
            QLineEdit* edit = p.Edit(QString::fromLatin1(c.edit));
            edit->clear();
            QTest::keyClicks(edit, QString::fromLatin1(c.typed));
            QCOMPARE(edit->text(), QString::fromLatin1(c.kept));
        }
        p.Click(QStringLiteral("setSkillButton"));
        QCOMPARE(p.repo.m_profiles.GetSkillLevel("Apprentice.xml", "Metalworking"), 2147483647);
        p.Click(QStringLiteral("setCostingButton0"));
        const CProfile stored = p.repo.m_profiles.FindProfile("Apprentice.xml");
        QCOMPARE(stored.m_markupPercent, 999999999);
        QCOMPARE(stored.m_costing[2].m_silver, 214748364);
        QCOMPARE(stored.m_costing[2].m_copper, 2147483647);
        QCOMPARE(stored.m_costing[2].EditorGold(), Q_INT64_C(99999999999));
        QCOMPARE(stored.m_costing[3].EditorGold(), CMoney::kMaxEditorGold);
    }

    // "Save As..." names the profile after the file, always with ".xml"; a new name joins the
    // list, another profile's name replaces that profile, and the current profile stays. A file
    // that cannot be written is reported and changes nothing.
    void saveAsWritesTheStoredProfile_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QStringList>("names");
        const QStringList two{"Apprentice.xml", "Master.xml"};
        QTest::newRow("same name") << "Apprentice.xml"
                                   << "Apprentice.xml" << true << two;
        QTest::newRow("new name") << "Smith.xml"
                                  << "Smith.xml" << true << (two + QStringList{"Smith.xml"});
        QTest::newRow("no extension") << "Guild"
                                      << "Guild.xml" << true << (two + QStringList{"Guild.xml"});
        QTest::newRow("capital extension") << "Guild.XML"
                                           << "Guild.XML" << true << (two + QStringList{"Guild.XML"});
        QTest::newRow("another profile's name") << "Master.xml"
                                                << "Master.xml" << true << two;
        QTest::newRow("folder not writable") << "Smith.xml"
                                             << "Smith.xml" << false << two;
    }
    void saveAsWritesTheStoredProfile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        QFETCH(bool, writable);
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        // A folder that does not exist cannot take the file, whoever runs the test.
        const QString folder = writable ? dir.path() : dir.filePath(QStringLiteral("missing"));
        Page p("Apprentice.xml");
        p.Show();
        p.Edit(QStringLiteral("markupEdit"))->setText(QStringLiteral("99")); // not applied with "Set"
        p.prompts.m_paths << folder + QLatin1Char('/') + typed;
        p.Click(QStringLiteral("saveAsButton"));

        QCOMPARE(p.prompts.m_dialogs.size(), 1);
        QVERIFY(p.prompts.m_dialogs[0].m_save);
        QCOMPARE(p.prompts.m_dialogs[0].m_dir, kDataDir + QStringLiteral("/Profiles"));
        QCOMPARE(p.prompts.m_dialogs[0].m_suffix, QStringLiteral("xml"));
        QCOMPARE(p.ProfileNames(), names);
        QCOMPARE(p.ComboItems(), names);
        QCOMPARE(p.Current(), QStringLiteral("Apprentice.xml"));
        QCOMPARE(p.page->ProfileCombo()->currentText(), QStringLiteral("Apprentice.xml"));

        const QString path = folder + QLatin1Char('/') + file;
        CProfile expected = p.repo.m_profiles.FindProfile("Apprentice.xml");
        expected.m_name = file.toStdString();
        if (writable) {
            QVERIFY(p.prompts.m_messages.isEmpty());
            CProfile back;
            QVERIFY(ReadProfileFile(path.toStdString(), back));
            QCOMPARE(back, expected);
            QCOMPARE(back.m_markupPercent, 5);
            // What the list holds under the file's name is what the file holds.
            QCOMPARE(p.repo.m_profiles.FindProfile(file.toStdString()), expected);
        } else {
            QCOMPARE(p.prompts.m_messages.size(), 1);
            QVERIFY(p.prompts.m_messages[0].startsWith(QStringLiteral("Cannot write ")));
            QVERIFY(p.prompts.m_messages[0].contains(QStringLiteral("Smith.xml")));
            QVERIFY(!QFile::exists(path));
            QCOMPARE(p.repo.m_profiles.GetSkillLevel("Master.xml", "Metalworking"), 200);
        }
    }

    // A profile saved as "Guild.XML" is loaded again at the next start.
    void aSavedProfileLoadsAgain()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Profiles")));
        for (const QString& name : {QStringLiteral("Apprentice.xml"), QStringLiteral("Master.xml")})
            QVERIFY(QFile::copy(kDataDir + QStringLiteral("/Profiles/") + name,
                                dir.filePath(QStringLiteral("Profiles/") + name)));
        {
            Page p("Apprentice.xml", dir.path());
            p.Show();
            p.prompts.m_paths << dir.filePath(QStringLiteral("Profiles/Guild.XML"));
            p.Click(QStringLiteral("saveAsButton"));
        }
        Page again("Guild.XML", dir.path());
        again.Show();
        QCOMPARE(again.ComboItems(), (QStringList{"Apprentice.xml", "Guild.XML", "Master.xml"}));
        QCOMPARE(again.Current(), QStringLiteral("Guild.XML"));
        QCOMPARE(again.GridRows(), (QStringList{"Metalworking 50", "Mining 20", "Metalworking 999"}));
    }

    void cancelledSaveAsChangesNothing()
    {
        Page p("Apprentice.xml");
        p.Show();
        p.Click(QStringLiteral("saveAsButton"));
        QCOMPARE(p.ProfileNames(), (QStringList{"Apprentice.xml", "Master.xml"}));
        QVERIFY(p.prompts.m_messages.isEmpty());
    }
};

QTEST_MAIN(PageProfileTest)
#include "PageProfileTest.moc"
