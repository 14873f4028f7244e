#pragma once

#include "common/Result.h"
#include "import/ZipEntry.h"

#include <QXmlStreamReader>

#include <memory>
#include <optional>

namespace kodrix {

// The most a part of a zipped workbook may inflate to: the sheet and its texts, and every
// other part (relations, workbook, styles), which are small.
inline constexpr qint64 kZipMaxSheetBytes = qint64(512) << 20;
inline constexpr qint64 kZipMaxSmallPartBytes = qint64(16) << 20;

// An XML part of a zipped workbook read token by token as it inflates. Documents that
// declare a DTD are refused before anything of them is used, so no entity is ever defined
// or fetched.
class ZipXml {
  public:
    // Fails with a message for the user when the part is missing or cannot be inflated.
    static Result<std::unique_ptr<ZipXml>> open(const ZipArchive &archive, const QString &part,
                                                qint64 maxBytes);

    // The next token; NoToken or Invalid once the part ends or fails.
    QXmlStreamReader::TokenType next();
    // Whether reading may go on.
    bool reading() const { return !xml_.atEnd() && !xml_.hasError(); }
    QXmlStreamReader &xml() { return xml_; }
    // The local name of the current element; the few names read are not told apart by namespace.
    QStringView name() const { return xml_.name(); }
    // Skips the rest of the current element.
    void skip();
    // Ends the reading with a fault of the content.
    void fail(const QString &message);

    // What went wrong, for the user; success when the part was read to its end.
    Status status() const;

  private:
    ZipXml(std::unique_ptr<ZipEntry> entry, QString part);

    std::unique_ptr<ZipEntry> entry_;
    QString part_;
    QXmlStreamReader xml_;
    std::optional<QString> failure_;
};

// The value of the attribute with `localName` in any namespace; empty when there is none.
QStringView attribute(const QXmlStreamAttributes &attributes, QStringView localName);

} // namespace kodrix
