#pragma once

#include <QValidator>

#include <cstdint>

// The validator of the number editors: digits only, and no more than the field behind the
// editor stores, so that what is typed is what is saved. An empty text is accepted (it reads
// as 0). A keystroke that would go past `max` is refused.
class CNumberValidator : public QValidator
{
public:
    CNumberValidator(int64_t max, QObject* parent);

    State validate(QString& input, int& pos) const override;
    int64_t Max() const { return m_max; }

private:
    int64_t m_max;
};
