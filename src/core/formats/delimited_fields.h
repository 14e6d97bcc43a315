#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Reads text written as comma-separated fields, as the program's data files
// have always been written: fields end at a comma or a line end; a field may be
// wrapped in double quotation marks (the marks are dropped and a comma inside
// them is kept); blanks around an unquoted field are dropped; blank lines
// hold no field, and a line that ends in a comma holds one last empty field.
[[nodiscard]] QStringList readDelimitedFields(QStringView text);

// A decimal number field as those readers accept it: optional sign, digits,
// optional fraction, rounded to the nearest whole number with halves to even.
// Nothing when the field is not such a number or does not fit in 32 bits.
[[nodiscard]] std::optional<int> delimitedInteger(const QString& field);
