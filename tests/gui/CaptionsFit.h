/*
 * Lists every caption under a widget tree that is wider than the room its control gives it. The
 * function walks all descendant widgets and works out each control's room from its width and the
 * style's pixel metrics. It measures the caption in that widget's own font metrics and adds one
 * line for each caption that overflows; an empty result means every measured caption fits.
 */
#pragma once

#include "common/ui/DialogUnits.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QWidget>

// Every caption under `root` that does not fit its control, as "caption: needs N, has M".
// Buttons, check boxes, radio buttons, one-line labels and group box titles are measured in
// the font that draws them, with the room the style takes around the text.
inline QStringList CaptionsThatDoNotFit(const QWidget* root)
{
    QStringList faults;
    const auto check = [&](const QWidget* widget, QString text, int room) {
        // Ampersands mark mnemonics and are not drawn, so they are removed before measuring; a
        // caption left empty is skipped.
        text.remove(QLatin1Char('&'));
        if (text.isEmpty())
            return;
        const int need = widget->fontMetrics().horizontalAdvance(text);
        // For example, a caption 87 pixels wide in a button with 80 pixels of room is reported as
        // needing 87 and having 80.
        if (need > room)
            faults << QStringLiteral("%1 \"%2\": needs %3, has %4")
                          .arg(QString::fromLatin1(widget->metaObject()->className()), text)
                          .arg(need)
                          .arg(room);
    };
    // findChildren searches recursively, so controls nested in group boxes and pages are checked,
    // but root itself is not.
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        const QStyle* style = widget->style();
        if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
            const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget);
            // The room is the width less the frame on each side and one more pixel per side: a
            // 75-pixel button with a frame of 2 leaves 75 - 4 - 2 = 69.
            check(widget, button->text(), button->width() - 2 * frame - 2);
        } else if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget)) {
            const bool radio = qobject_cast<const QRadioButton*>(widget) != nullptr;
            const int indicator = style->pixelMetric(
                radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, widget);
            const int spacing = style->pixelMetric(
                radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, widget);
            // Both branches are QAbstractButton subclasses, so the cast holds, and the room is the
            // width less the indicator and the gap before the text.
            check(widget, static_cast<const QAbstractButton*>(widget)->text(), widget->width() - indicator - spacing);
        } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            // Only single-line labels not set to rich text and showing no picture are measured,
            // since other labels lay out their text differently.
            if (!label->wordWrap() && label->textFormat() != Qt::RichText && label->pixmap().isNull() &&
                !label->text().contains(QLatin1Char('\n')))
                check(widget, label->text(), label->contentsRect().width());
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            check(widget, group->title(), group->width() - DialogUnitsX(6));
        }
    }
    return faults;
}
