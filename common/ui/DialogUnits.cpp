#include "DialogUnits.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>

QSize DialogBaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return QSize((letters / 26 + 1) / 2, metrics.height());
}

QSize DialogBaseUnits()
{
    // Windows are laid out often and the font rarely changes: remember the last answer.
    static QFont cachedFont;
    static QSize cachedUnits;
    const QFont font = QApplication::font();
    if (cachedUnits.isEmpty() || !(font == cachedFont)) {
        cachedFont = font;
        cachedUnits = DialogBaseUnits(font);
    }
    return cachedUnits;
}

int DialogUnitsX(int units)
{
    return units * DialogBaseUnits().width() / 4;
}

int DialogUnitsY(int units)
{
    return units * DialogBaseUnits().height() / 8;
}

QRect DialogRect(int x, int y, int width, int height)
{
    return QRect(DialogUnitsX(x), DialogUnitsY(y), DialogUnitsX(width), DialogUnitsY(height));
}

void ApplyDesignFont()
{
    QFont font = QApplication::font();
    // A condensed face keeps captions as narrow as the layouts were designed for; the
    // others are the usual interface fonts of the platforms that lack it.
    font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Tahoma"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Helvetica")});
    font.setPointSize(8);
    QApplication::setFont(font);
}
