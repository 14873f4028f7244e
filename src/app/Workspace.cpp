#include "app/Workspace.h"

#include "settings/SettingsFile.h"
#include "store/ListContentType.h"
#include "store/SchemaUpgrade.h"
#include "store/StoreMessages.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace kodrix {

namespace {
bool isWritable(const QString &path) {
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}
} // namespace

void Workspace::prepareFolders(Settings &settings) const {
    if (settings.savepath.isEmpty())
        settings.savepath = folder_.file(kOutputFolderName);
    // Failures are met later by whatever writes into these folders.
    QDir().mkpath(folder_.file(kStyleFolderName));
    QDir().mkpath(folder_.file(kScratchFolderName));
}

Status Workspace::openDatabase() {
    Status opened;
    list_.replaceRows([&] {
        opened = openDatabaseNow();
        return records_.get();
    });
    return opened;
}

Status Workspace::openDatabaseNow() {
    records_.reset();
    database_.reset();
    styles_.clear();
    listContentType_.reset();

    // In a folder the program cannot write (a read-only medium or mount) the list is only
    // read: nothing is upgraded or rebuilt, and writes later fail with the engine's text.
    const QString databaseFile = folder_.file(kDatabaseFileName);
    const bool readOnly = !isWritable(folder_.path()) || !isWritable(databaseFile);
    auto opened = readOnly ? Database::openReadOnly(databaseFile) : Database::open(databaseFile);
    if (!opened)
        return Status::failure(opened.error());
    std::unique_ptr<Database> database = std::move(opened).value();

    const QString file = database->file();
    auto fail = [&](const QString &engineText) {
        return Status::failure(databaseOpenFailedMessage(file, engineText));
    };

    if (!readOnly) {
        if (Status upgraded = upgradeSchema(*database); !upgraded)
            return fail(upgraded.error());
        if (Status rebuilt = rebuildStyleTable(*database, folder_.file(kStyleFolderName)); !rebuilt)
            return fail(rebuilt.error());
    }
    auto styles = readStyles(*database);
    if (!styles)
        return fail(styles.error());
    auto listType = readListContentType(*database);
    if (!listType)
        return fail(listType.error());
    auto records = std::make_unique<RecordSet>(*database);
    if (Status read = records->requery(); !read)
        return fail(read.error());

    database_ = std::move(database);
    records_ = std::move(records);
    styles_ = std::move(styles).value();
    listContentType_ = *listType;
    return {};
}

void Workspace::adoptListContentType(Settings &settings) const {
    if (!listContentType_ || *listContentType_ == settings.doctype)
        return;
    settings.doctype = *listContentType_;
    saveContentType(settings.doctype, folder_); // a failure is mended at the next start
}

} // namespace kodrix
