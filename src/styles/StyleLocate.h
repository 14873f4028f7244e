#pragma once

#include "store/StyleTable.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

namespace kodrix {

enum class StyleColumn { Name, LastTime };

// The locate box: among the rows whose value in `column` begins with `key`, the one whose
// value sorts first (the earliest in list order among equal values). Returns its index, or
// `current` when no row begins with the key. Letters compare with regard to case.
int locateStyle(const QList<StyleRow> &rows, StyleColumn column, const QString &key, int current);

// Locate keys of the date field ("yyyy-mm-dd") and of date and time ("yyyy-mm-dd hh:mm").
QString styleDateKey(QDate date);
QString styleDateTimeKey(QDate date, QTime time);

} // namespace kodrix
