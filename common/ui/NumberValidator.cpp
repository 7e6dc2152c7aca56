#include "NumberValidator.h"

CNumberValidator::CNumberValidator(int64_t max, QObject* parent)
    : QValidator(parent)
    , m_max(max)
{ }

QValidator::State CNumberValidator::validate(QString& input, int&) const
{
    // A digit run no longer than the largest value's is checked in 64 bits without overflow.
    const qsizetype maxDigits = QString::number(m_max).size();
    if (input.size() > maxDigits)
        return Invalid;
    int64_t value = 0;
    for (QChar c : input) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Invalid;
        value = value * 10 + (c.unicode() - '0');
    }
    return value <= m_max ? Acceptable : Invalid;
}
