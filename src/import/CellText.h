#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>

namespace kodrix {

// A number cell as a spreadsheet shows it in the General format: whole numbers without a
// decimal point or exponent (13800138000, not 1.38e+10 or 13800138000.0), other numbers in
// the shortest form that reads back as the same value (0.1, 12.5, 1E+20).
QString numberCellText(double value);

// What a date or time format shows of a cell.
enum class DateKind {
    Date,     // "2024-03-05"
    DateTime, // "2024-03-05 14:07:09"
    Time,     // "14:07:09"
};

// Whether a number format code (the first of its sections) shows a date, a time or both;
// none for a format of plain numbers or text.
std::optional<DateKind> dateKindOfFormat(QStringView code);

// Whether one of the built-in number formats of Office Open XML workbooks shows a date or a
// time; none for the others.
std::optional<DateKind> dateKindOfBuiltInFormat(int id);

// A date or time cell as the .xls workbooks show it, from its parts.
QString dateCellText(QDate date, QTime time, DateKind kind);

// The same from a spreadsheet's serial day number: days since 1899-12-30 (counting the
// 29 February 1900 that never was), or since 1904-01-01 in workbooks of the 1904 system.
// A number no date can come from is shown as a number.
QString serialDateCellText(double serial, DateKind kind, bool from1904);

} // namespace kodrix
