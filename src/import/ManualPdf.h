#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>

namespace kodrix {

// The user manual as an A4 PDF, laid out from its source text (the marks of manual.md:
// "# " title, "## " headings, "- " and "1. " items) in a CJK font. Needs a QGuiApplication.
QByteArray manualPdf(const QString &source);

// Reads the source file and writes the PDF in one step; the failures name the file.
Status writeManualPdf(const QString &sourceFile, const QString &pdfFile);

} // namespace kodrix
