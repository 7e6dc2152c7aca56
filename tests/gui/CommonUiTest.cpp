/*
 * Tests the shared UI helpers: data-text decoding and encoding with UTF-8 and a Windows-1252
 * fallback, tooltips for tree cells whose text is cut, the image list cut from strips of 16-pixel
 * images, and the program's message boxes. Each slot builds its own widgets or temporary files, so
 * no slot depends on another. The prompt test answers each modal box from a zero-delay timer
 * queued just before the blocking call.
 */
#include "common/ui/CutTextTips.h"
#include "common/ui/ImageList.h"
#include "common/ui/TextCodec.h"
#include "common/ui/UserPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMessageBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

class CommonUiTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs raw bytes with the text expected from them; the rows with broken sequences
    // show that input which is not valid UTF-8 as a whole is read byte by byte through the
    // fallback.
    void decodesUtf8ElseWindows1252_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("Iron Sword") << QStringLiteral("Iron Sword");
        QTest::newRow("utf-8") << QByteArray("Zo\xC3\xAB") << QStringLiteral("Zo\u00EB");
        QTest::newRow("utf-8 euro") << QByteArray("\xE2\x82\xAC 5") << QStringLiteral("\u20AC 5");
        QTest::newRow("latin-1 byte") << QByteArray("Zo\xEB") << QStringLiteral("Zo\u00EB");
        QTest::newRow("1252 table") << QByteArray("\x80\x8A\x93\x94\x96\x9F")
                                    << QStringLiteral("\u20AC\u0160\u201C\u201D\u2013\u0178");
        // Bytes that Windows-1252 leaves undefined are expected to become the code point with the
        // same number.
        QTest::newRow("1252 undefined") << QByteArray("\x81\x8D\x8F\x90\x9D")
                                        << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
        // Because the string ends mid-sequence, the whole string takes the fallback, so the lone
        // lead byte becomes a character of its own.
        QTest::newRow("cut utf-8") << QByteArray("Caf\xC3") << QStringLiteral("Caf\u00C3");
        QTest::newRow("overlong utf-8") << QByteArray("\xC0\xAF") << QStringLiteral("\u00C0\u00AF");
        QTest::newRow("utf-16 surrogate in utf-8")
            << QByteArray("\xED\xA0\x80") << QStringLiteral("\u00ED\u00A0\u20AC");
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QStringLiteral("\u00F4\u0090\u20AC\u20AC");
        // The expected text is built with fromUtf8 from the same bytes, so a valid four-byte
        // sequence must decode as UTF-8.
        QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x97\xA1") << QString::fromUtf8("\xF0\x9F\x97\xA1");
    }
    void decodesUtf8ElseWindows1252()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(DecodeDataText(bytes.toStdString()), text);
        // The exports write what the windows show.
        QCOMPARE(QString::fromStdString(DataTextToUtf8(bytes.toStdString())), text);
    }

    void encodesChangedTextsAsUtf8AndKeepsUnchangedBytes_data()
    {
        // Rows give the field's original bytes, the edited text and the bytes expected back:
        // unchanged text keeps its bytes, a Windows-1252 original stays in Windows-1252 when that
        // encoding can hold the edit, and otherwise the text is written as UTF-8.
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("unchanged 1252") << QByteArray("Zo\xEB") << QStringLiteral("Zo\u00EB") << QByteArray("Zo\xEB");
        QTest::newRow("edited 1252") << QByteArray("Zo\xEB") << QStringLiteral("Zo\u00EB \u2013 2")
                                     << QByteArray("Zo\xEB \x96 2");
        QTest::newRow("1252 cannot hold it")
            << QByteArray("Zo\xEB") << QStringLiteral("\u03A9") << QByteArray("\xCE\xA9");
        QTest::newRow("edited utf-8") << QByteArray("Zo\xC3\xAB") << QStringLiteral("Zo\u00EB!")
                                      << QByteArray("Zo\xC3\xAB!");
        QTest::newRow("new ascii") << QByteArray() << QStringLiteral("Plain") << QByteArray("Plain");
    }
    void encodesChangedTextsAsUtf8AndKeepsUnchangedBytes()
    {
        QFETCH(QByteArray, original);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(QByteArray::fromStdString(EncodeDataText(text, original.toStdString())), bytes);
        // With no original bytes to follow, the one-argument form writes UTF-8 even for a
        // character Windows-1252 could hold.
        QCOMPARE(QByteArray::fromStdString(EncodeDataText(QStringLiteral("\u00EB"))), QByteArray("\xC3\xAB"));
    }

    // Strips of our own: image 0 red with a white corner, image 25 (strip 1, place 5) blue.
    // A cell too narrow for its text tells it whole in its tooltip; a cell that shows its text
    // whole has none, and a cell's own tooltip always wins. The tree's indentation and an
    // item's icon take room from the text.
    void cutCellsTellTheirWholeText()
    {
        QTreeWidget tree;
        tree.setColumnCount(2);
        // Without stretching, the columns keep the widths set below, and an undecorated root means
        // only children are indented.
        tree.header()->setStretchLastSection(false);
        tree.setRootIsDecorated(false);
        tree.setColumnWidth(0, 120);
        tree.setColumnWidth(1, 60);
        tree.resize(400, 200);
        ShowCutTextInToolTips(&tree);
        QVERIFY(ShowsCutTextInToolTips(&tree));
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        const QIcon icon(QPixmap::fromImage(red));

        const QFontMetrics metrics(tree.font());
        // The longest text that fits the first column alone: beside an icon, or under a
        // parent, it is cut.
        const int margin = tree.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &tree) + 1;
        QString edge = QStringLiteral("W");
        while (metrics.horizontalAdvance(edge + QLatin1Char('i')) <= 120 - 2 * margin)
            edge += QLatin1Char('i');
        // The second text is wider than the 60-pixel column, so that cell is cut while "Tier"
        // fits.
        auto* parent = new QTreeWidgetItem(&tree, {QStringLiteral("Tier"), QStringLiteral("2147483647m 99g")});
        auto* plain = new QTreeWidgetItem(&tree, {edge, QStringLiteral("5c")});
        auto* withIcon = new QTreeWidgetItem(&tree, {edge, QString()});
        withIcon->setIcon(0, icon);
        auto* child = new QTreeWidgetItem(parent, {edge});
        auto* own = new QTreeWidgetItem(&tree, {QStringLiteral("Pick"), QStringLiteral("1g")});
        own->setToolTip(1, QStringLiteral("One gold"));
        parent->setExpanded(true);
        tree.show();
        // Cell geometry is only final once the tree is shown and exposed, so the tips are asked
        // for after this.
        QVERIFY(QTest::qWaitForWindowExposed(&tree));

        const auto tip = [&tree](QTreeWidgetItem* item, int column) {
            return CutCellToolTip(&tree, tree.indexFromItem(item, column));
        };
        QCOMPARE(tip(parent, 0), QString());
        QCOMPARE(tip(parent, 1), QStringLiteral("2147483647m 99g"));
        QCOMPARE(tip(plain, 0), QString());
        QCOMPARE(tip(plain, 1), QString());
        // The icon, and the child's indent under its expanded parent, take room that `edge` needs,
        // so both cells are cut and tell their whole text.
        QCOMPARE(tip(withIcon, 0), edge);
        QCOMPARE(tip(child, 0), edge);
        QCOMPARE(tip(own, 1), QStringLiteral("One gold"));
        // An item's own tooltip applies only to the column it was set on; "Pick" fits, so column 0
        // has none.
        QCOMPARE(tip(own, 0), QString());
    }

    void imageListCutsStripsWithWhiteTransparent()
    {
        QTemporaryDir dir;
        // Each strip is 320 by 16 pixels, which holds 20 images; only the top-left 4 by 4 corner
        // of image 0 stays white.
        QImage strip0(320, 16, QImage::Format_RGB32);
        strip0.fill(Qt::white);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (x > 3 || y > 3)
                    strip0.setPixel(x, y, qRgb(255, 0, 0));
        QImage strip1(320, 16, QImage::Format_RGB32);
        strip1.fill(Qt::white);
        for (int y = 0; y < 16; ++y)
            for (int x = 80; x < 96; ++x)
                strip1.setPixel(x, y, qRgb(0, 0, 255));
        QVERIFY(strip0.save(dir.filePath(QStringLiteral("s-00.png"))));
        QVERIFY(strip1.save(dir.filePath(QStringLiteral("s-01.png"))));

        const CImageList images(dir.filePath(QStringLiteral("s-%1.png")));
        // The count stays at 640 even though only two strip files exist.
        QCOMPARE(images.Count(), 640);
        const QImage first = images.Pixmap(0).toImage();
        QCOMPARE(first.size(), QSize(16, 16));
        QCOMPARE(qAlpha(first.pixel(0, 0)), 0); // white: transparent
        QCOMPARE(first.pixel(8, 8), qRgb(255, 0, 0));
        QCOMPARE(images.Pixmap(25).toImage().pixel(3, 12), qRgb(0, 0, 255));
        // Image 24 covers columns 64 to 79 of the second strip, all white, so the sample is
        // transparent.
        QCOMPARE(qAlpha(images.Pixmap(24).toImage().pixel(3, 12)), 0);
        // Index 300 lies in strip 15, which has no file, so its image is blank.
        QCOMPARE(qAlpha(images.Pixmap(300).toImage().pixel(3, 12)), 0); // missing strip: blank

        // Indexes outside the list give image 0.
        for (int index : {-1, 640, 100000})
            QCOMPARE(images.Pixmap(index).cacheKey(), images.Pixmap(0).cacheKey());
    }

    void programArtworkFillsTheList()
    {
        const CImageList images;
        for (int index : {0, 1, 2, 21, 319, 561, 639}) {
            // Converting to ARGB32 gives every sampled image a real alpha channel, so a zero alpha
            // always means an undrawn pixel.
            const QImage image = images.Pixmap(index).toImage().convertToFormat(QImage::Format_ARGB32);
            bool drawn = false;
            for (int y = 0; y < 16 && !drawn; ++y)
                for (int x = 0; x < 16 && !drawn; ++x)
                    drawn = qAlpha(image.pixel(x, y)) != 0;
            // The sampled indexes include the first and the last, 639; each must have at least one
            // pixel that is not transparent.
            QVERIFY2(drawn, qPrintable(QStringLiteral("image %1 is blank").arg(index)));
        }
    }

    // The program's message boxes and questions: wide enough for the title bar to show the whole
    // title beside its icon and buttons, texts shown as they are, and the answer of each button
    // (the last one also for Escape).
    void promptsShowTheirWholeTitleAndTheirTextAsItIs()
    {
        CUserPrompts prompts;
        const QString title = QStringLiteral("Veldras Crafting Calculator");
        struct Seen
        {
            int width = 0;
            int needed = 0;
            QString title;
            QString text;
            Qt::TextFormat format = Qt::AutoText;
        };
        // Reads the box once it is up, then presses the button captioned `press` (empty: Escape).
        auto watch = [this](Seen& seen, const QString& press) {
            // The timer fires once the modal box's event loop runs, and `seen` stays valid because
            // ShowMessage and Ask block until the box closes.
            QTimer::singleShot(0, this, [&seen, press] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                // The width TitleWidth reports is compared with the box's width to show whether
                // the whole title fits.
                seen = {box->width(), TitleWidth(*box), box->windowTitle(), box->text(), box->textFormat()};
                if (press.isEmpty())
                    QTest::keyClick(box, Qt::Key_Escape);
                // When `press` is empty, Escape has already been sent and this loop clicks
                // nothing; otherwise mnemonic ampersands are dropped before matching.
                for (QAbstractButton* b : box->buttons())
                    if (!press.isEmpty() && b->text().remove(QLatin1Char('&')) == press)
                        b->click();
            });
        };

        Seen seen;
        watch(seen, QStringLiteral("OK"));
        prompts.ShowMessage(nullptr, QStringLiteral("File is not a valid Order File"));
        QCOMPARE(seen.title, title);
        QVERIFY2(seen.width >= seen.needed, qPrintable(QStringLiteral("%1 < %2").arg(seen.width).arg(seen.needed)));

        watch(seen, QStringLiteral("OK"));
        // The markup in this path must show literally, so the box is expected to use plain text.
        prompts.ShowMessage(nullptr, QStringLiteral("Cannot read /tmp/<b>x</b>.xml: Permission denied"));
        QCOMPARE(seen.format, Qt::PlainText);
        QCOMPARE(seen.text, QStringLiteral("Cannot read /tmp/<b>x</b>.xml: Permission denied"));

        const QStringList buttons{QStringLiteral("Save"), QStringLiteral("Cancel")};
        for (const QString& press : buttons) {
            seen = {};
            watch(seen, press);
            // Ask returns the index of the pressed caption in `buttons`: 0 for Save and 1 for
            // Cancel.
            QCOMPARE(prompts.Ask(nullptr, QStringLiteral("2 lines name formulas"), buttons), buttons.indexOf(press));
            QVERIFY(seen.width >= seen.needed);
        }
        watch(seen, QString());
        // Escape answers with the last button's index, which is 1 here.
        QCOMPARE(prompts.Ask(nullptr, QStringLiteral("2 lines name formulas"), buttons), 1);
    }
};

QTEST_MAIN(CommonUiTest)
#include "CommonUiTest.moc"
