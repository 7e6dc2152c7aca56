/*
 * Checks CPageSkill on its own; each test builds a fresh page and reads its grid or its
 * explanation label. The first test compares sampled grid rows as '|'-joined text, then each
 * column's alignment and width. The second checks alternating row colours and the starting
 * selection. The third splits the label on blank lines and checks paragraph count and a few
 * paragraphs.
 */
#include "profile/ui/PageSkill.h"
#include "common/ui/GridWidget.h"

#include <QGroupBox>
#include <QLabel>
#include <QtTest>

class PageSkillTest : public QObject
{
    Q_OBJECT

private slots:
    void gridListsTheSharesOfEveryCraft()
    {
        CPageSkill page;
        const CGridWidget& grid = *page.Grid();
        QCOMPARE(grid.Rows(), 39); // the header and 38 crafts
        QCOMPARE(grid.Cols(), 5);

        const struct
        {
            int row;
            const char* cells;
        } rows[] = {
            {0, "Skill|Focus%|Power%|Dexterity%|Strength%"},
            {1, "Alchemy|60|30|10|-"},
            {2, "Armorcraft|10|-|20|70"},
            {10, "Essence Shaping|30|60|10|-"},
            {21, "Masonary|10|10|30|50"},
            {26, "Scalecraft|-|40|-|60"},
            {35, "Transmuation|30|70|-|-"},
            {38, "Woodworking|30|-|60|10"},
        };
        for (const auto& r : rows) {
            QStringList cells;
            // Joining all five cells lets one comparison report a whole row; "-" marks a craft
            // that takes no share of that attribute.
            for (int c = 0; c < 5; ++c)
                cells << grid.TextMatrix(r.row, c);
            QCOMPARE(cells.join(QLatin1Char('|')), QString::fromLatin1(r.cells));
        }

        const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter,
                                            Qt::AlignHCenter};
        const int twips[] = {2500, 1000, 1000, 1000, 1000};
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(grid.ColAlignment(c), alignments[c]);
            // Widths are given in twips, 1440 per inch, so pixels = twips * DPI / 1440 with
            // integer division: 2500 twips at 96 DPI gives 240000 / 1440 = 166.
            QCOMPARE(grid.columnWidth(c), twips[c] * grid.logicalDpiX() / 1440);
        }
    }

    void rowsAreBandedAndTheFirstIsSelected()
    {
        CPageSkill page;
        const CGridWidget& grid = *page.Grid();
        // Colours as 0x00BBGGRR; columns 3 and 4 keep the grid's own background.
        for (int row : {1, 2, 37, 38}) {
            // Rows 1 and 37 are odd and rows 2 and 38 even, so both bandings are checked at both
            // ends of the list.
            const bool odd = row % 2 == 1;
            QCOMPARE(grid.CellBackColor(row, 0), ColorFromBgr(odd ? 0xFFF0F0 : 0xF0F0F0));
            QCOMPARE(grid.CellBackColor(row, 1), ColorFromBgr(odd ? 0xF8E8E8 : 0xE8E8E8));
            QCOMPARE(grid.CellBackColor(row, 2), ColorFromBgr(odd ? 0xFFF0F0 : 0xF0F0F0));
            QVERIFY(!grid.CellBackColor(row, 3).isValid());
            QVERIFY(!grid.CellBackColor(row, 4).isValid());
        }
        // The selection starts on the first craft row and spans columns 0 to 4, the whole row.
        QCOMPARE(grid.Row(), 1);
        QCOMPARE(grid.Col(), 0);
        QCOMPARE(grid.RowSel(), 1);
        QCOMPARE(grid.ColSel(), 4);
    }

    void explanationHasSixParagraphs()
    {
        CPageSkill page;
        QCOMPARE(page.findChild<QGroupBox*>()->title(), QStringLiteral("Statistic Bonuses"));
        const QString text = page.findChild<QLabel*>(QStringLiteral("explanation"))->text();
        const QStringList paragraphs = text.split(QStringLiteral("\n\n"));
        QCOMPARE(paragraphs.size(), 6);
        QCOMPARE(paragraphs[2], QStringLiteral("\t(Attribute Level * Attribute%) / 10."));
        QCOMPARE(paragraphs[4], QStringLiteral("\t(500 * 0.30) / 10 = 15 Points"));
        QVERIFY(paragraphs[0].startsWith(QStringLiteral("Craft skill levels can also be additionally augmented")));
        QVERIFY(paragraphs[5].endsWith(QStringLiteral("creating Jewellry with the appropriate base attribute.")));
        // A third newline would still split into six parts but leave a stray newline at a
        // paragraph's start, so it is rejected separately.
        QVERIFY(!text.contains(QStringLiteral("\n\n\n")));
    }
};

QTEST_MAIN(PageSkillTest)
#include "PageSkillTest.moc"
