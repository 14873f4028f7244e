#pragma once

#include "common/ProgramFolder.h"
#include "common/Result.h"
#include "store/ContentType.h"

#include <QString>

#include <span>

namespace kodrix {

// One import template delivered in the program folder: the chooser's item text, which also
// names the files (item + ".xls", and item + ".xlsx" for desktops without a program for .xls),
// and the content type the template is laid out for.
struct ImportTemplate {
    const char *item;
    ContentType type;
};

// The nine templates in the order the chooser lists them.
std::span<const ImportTemplate> importTemplates();

inline constexpr char16_t kManualFileName[] = u"操作说明.doc";
inline constexpr char16_t kManualCopyName[] = u"tempfile/操作说明书.doc";
// The same manual as a PDF, made from the same source, for desktops without a .doc reader.
inline constexpr char16_t kManualPdfName[] = u"操作说明.pdf";
inline constexpr char16_t kManualPdfCopyName[] = u"tempfile/操作说明书.pdf";

// The template's workbook and its viewing copy; `ending` is ".xls" or ".xlsx".
QString templateFile(const ProgramFolder &folder, const QString &item, QStringView ending = u".xls");
QString templateViewingCopy(const ProgramFolder &folder, const QString &item, QStringView ending = u".xls");

// Hands a document to the desktop, which opens it with the application registered for its
// type. Tests put a recorder in its place.
class DocumentOpener {
  public:
    virtual ~DocumentOpener() = default;
    virtual void open(const QString &file) = 0;
    // Whether the desktop has a program for files of this kind.
    virtual bool canOpen(const QString &file) const {
        (void)file;
        return true;
    }
};

class DesktopDocumentOpener final : public DocumentOpener {
  public:
    void open(const QString &file) override;
    // Asks the desktop's file associations (xdg-mime); true when they cannot be asked.
    bool canOpen(const QString &file) const override;
};

// Copies the template of `item` over its viewing copy in "tempfile/" and opens the copy, so
// the file in the program folder is never edited. The .xls template is taken, or the .xlsx
// one when the desktop has no program for .xls but has one for .xlsx and that template is
// there. Fails, with nothing copied or opened, when the .xls template is missing. When the
// desktop has no program for it the copy is made but not opened, and the failure
// (ErrorKind::NoProgram) names the copy as its reason.
Status openTemplate(const ProgramFolder &folder, const QString &item, DocumentOpener &opener);

// The same for the user manual "操作说明.doc" and its copy "tempfile/操作说明书.doc"; without a
// program for .doc the PDF manual is opened the same way instead.
Status openManual(const ProgramFolder &folder, DocumentOpener &opener);

} // namespace kodrix
