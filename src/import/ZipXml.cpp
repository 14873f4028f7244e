/*
 * Reads an XML part of a zipped workbook token by token through a ZipEntry. next() ends the
 * reading at any DTD or entity reference. status() reports errors in a fixed order: an inflate
 * failure from the entry first, then a content failure raised through fail(), then the XML
 * reader's own parse error.
 */
#include "import/ZipXml.h"

#include "import/ImportMessages.h"

namespace kodrix {

Result<std::unique_ptr<ZipXml>> ZipXml::open(const ZipArchive &archive, const QString &part,
                                             qint64 maxBytes) {
    using R = Result<std::unique_ptr<ZipXml>>;
    auto entry = ZipEntry::open(archive, part, maxBytes);
    if (!entry)
        return R::failure(entry.error());
    return R(std::unique_ptr<ZipXml>(new ZipXml(std::move(entry).value(), part)));
}

ZipXml::ZipXml(std::unique_ptr<ZipEntry> entry, QString part)
    : entry_(std::move(entry)), part_(std::move(part)) {
    xml_.setDevice(entry_.get());
}

QXmlStreamReader::TokenType ZipXml::next() {
    if (!reading())
        return QXmlStreamReader::Invalid;
    const QXmlStreamReader::TokenType token = xml_.readNext();
    // A DTD or entity reference ends the reading at once, so no entity is ever expanded.
    if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
        fail(workbookDtdMessage(entry_->file(), part_));
    return token;
}

void ZipXml::skip() {
    // Depth starts at 1 because the current element's start tag has already been read. The loop
    // returns after its matching end tag.
    int depth = 1;
    while (depth > 0 && reading()) {
        const QXmlStreamReader::TokenType token = next();
        if (token == QXmlStreamReader::StartElement)
            ++depth;
        else if (token == QXmlStreamReader::EndElement)
            --depth;
    }
}

void ZipXml::fail(const QString &message) {
    // Only the first message is kept, but every call still raises an error so that reading() turns
    // false.
    if (!failure_)
        failure_ = message;
    xml_.raiseError(message);
}

Status ZipXml::status() const {
    // An inflate failure comes first because it leaves the XML reader with a truncated input, and
    // the parse error that follows would only hide the real cause.
    if (entry_->failure())
        return Status::failure(*entry_->failure());
    if (failure_)
        return Status::failure(*failure_);
    if (xml_.hasError())
        return Status::failure(
            workbookXmlDamagedMessage(entry_->file(), part_, xml_.lineNumber(), xml_.errorString()));
    return {};
}

QStringView attribute(const QXmlStreamAttributes &attributes, QStringView localName) {
    for (const QXmlStreamAttribute &attribute : attributes)
        if (attribute.name() == localName)
            return attribute.value();
    return {};
}

} // namespace kodrix
