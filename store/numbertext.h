// Number texts of the list lines: the number-reading rule, the plain text of a
// number and its 10-character column. Always "." as the decimal point,
// whatever the regional settings.
//
// Uses QtCore at most.
#pragma once

#include <QString>
#include <QStringView>

// Width of a number column of a list line.
constexpr int kColumnWidth = 10;

// Number-reading rule, always with "." as decimal point: skip leading blanks,
// optional sign, digits with at most one ".", optional exponent; stops at the
// first character that does not fit; no leading number reads as 0.
double readNumber(QStringView text);

// Plain text T of a number: " " or "-", plain decimal notation with ".", no
// trailing zeros, at most 15 significant digits. Deterministic for NaN and
// infinities too.
QString plainNumberText(double value);
// T right-aligned in 10 characters; a longer T keeps its last 10 characters.
QString columnNumberText(double value);
// The same 10 characters written at `dst` (which must hold kColumnWidth).
void writeColumnText(double value, char16_t *dst);

// Whether the column text of `value` reads back as exactly the same binary64,
// bit for bit. False for values whose text is longer than the column (cut),
// that need more than 15 significant digits, for -0 (shown as 0), NaN and the
// infinities (which read back as 0).
bool columnShowsExactly(double value);
