// Spreadsheet import: the whole list is replaced by the rows of one workbook.
#include "import/Import.h"
#include "import/ImportMessages.h"
#include "import/SheetRecords.h"
#include "settings/SettingsFile.h"
#include "store/ContentType.h"
#include "store/ListContentType.h"

#include <QHash>

#include <cstdint>
#include <vector>

namespace kodrix {

namespace {

// The file names of the rows read so far, packed into one buffer: a set of QStrings costs an
// allocation and a hash node per name, which adds up while the whole sheet is in memory.
class SeenNames {
  public:
    // Adds `name`; false when it was there already (compared exactly).
    bool insert(QStringView name) {
        const std::size_t slot = slotOf(name);
        if (slots_[slot] != 0)
            return false;
        text_.insert(text_.end(), name.utf16(), name.utf16() + name.size());
        ends_.push_back(static_cast<std::uint32_t>(text_.size()));
        slots_[slot] = static_cast<std::uint32_t>(ends_.size());
        if (ends_.size() * 2 > slots_.size())
            grow(); // the table stays at most half full
        return true;
    }

  private:
    std::size_t slotOf(QStringView name) const {
        std::size_t slot = qHash(name) & (slots_.size() - 1);
        while (slots_[slot] != 0 && nameAt(slots_[slot] - 1) != name)
            slot = (slot + 1) & (slots_.size() - 1);
        return slot;
    }
    QStringView nameAt(std::size_t index) const {
        const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
        return QStringView(text_.data() + begin, static_cast<qsizetype>(ends_[index] - begin));
    }
    void grow() {
        slots_.assign(slots_.size() * 2, 0);
        for (std::size_t index = 0; index < ends_.size(); ++index)
            slots_[slotOf(nameAt(index))] = static_cast<std::uint32_t>(index + 1);
    }

    std::vector<char16_t> text_;
    // A sheet has at most 65,536 rows of at most 32,767 characters a cell: 32 bits suffice.
    std::vector<std::uint32_t> ends_;                                      // where each name ends in text_
    std::vector<std::uint32_t> slots_ = std::vector<std::uint32_t>(16, 0); // a name's index + 1, or 0
};

// Where a replacement stopped short, in the order the user is told: a sheet the import
// cannot read, then a file name that a later row repeats (compared exactly), then a row the
// database would not store.
struct Refusals {
    std::optional<QString> sheet;
    std::optional<QString> repeatedName;
    std::optional<QString> notStored;

    std::optional<QString> message() const {
        if (sheet)
            return sheet;
        if (repeatedName)
            return repeatedFileNameMessage(*repeatedName);
        if (notStored)
            return listNotStoredMessage(*notStored);
        return std::nullopt;
    }
};

// Reads the rows of the workbook straight into the table while the workbook is open; the
// rows are not held in the list on the way. Once a row repeats a name, or the database
// refuses one, no more are written, but the names are still checked so that a repeated one
// is reported first, as it would be had every row been read before any was written.
Status writeSheetRows(const Workbook &sheet, ImportTarget &target, const RecordSet::RowWriter &write,
                      Refusals &refusals, int &count, std::optional<ContentType> &type) {
    SeenNames seen;
    const Result<ContentType> read = readSheetRecords(sheet, target.makeId, [&](Record &&record) {
        if (refusals.repeatedName)
            return;
        QString name = record[Column::filename];
        if (!seen.insert(name)) {
            refusals.repeatedName = std::move(name);
            return;
        }
        if (refusals.notStored)
            return;
        if (Status stored = write(record); !stored)
            refusals.notStored = stored.error();
        else
            ++count;
    });
    if (!read)
        refusals.sheet = read.error();
    else
        type = *read;
    return refusals.message() ? Status::failure(*refusals.message()) : Status();
}

} // namespace

ImportOutcome importSpreadsheet(const QString &file, ImportTarget &target) {
    auto opened = openWorkbook(file);
    if (!opened)
        return ImportOutcome::refused(opened.error());
    std::unique_ptr<Workbook> workbook = std::move(opened).value();
    Refusals refusals;
    std::optional<ContentType> type;
    int count = 0;
    Database &database = target.records.database();
    const Status written = target.records.replaceTable(
        [&](const RecordSet::RowWriter &write) {
            const Status read = writeSheetRows(*workbook, target, write, refusals, count, type);
            // The workbook holds every cell of the sheet: let go of them before the list is read back.
            workbook.reset();
            return read;
        },
        [&] { return storeListContentType(database, *type); });
    if (!written)
        return ImportOutcome::refused(refusals.message().value_or(listNotStoredMessage(written.error())));

    // The type is stored in the database in the same transaction as the list, so the two
    // never disagree; the settings file's copy follows after, and when it cannot be written
    // the database's type wins at the next start and mends the file.
    const ContentType previousType = target.settings.doctype;
    target.settings.doctype = *type;
    saveContentType(*type, target.folder);
    return {ImportOutcome::Status::Imported, kImportDoneMessage, true, *type != previousType, count};
}

} // namespace kodrix
