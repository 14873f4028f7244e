#pragma once

#include "common/Channels.h"
#include "settings/Settings.h"
#include "store/ContentType.h"
#include "store/Record.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

namespace kodrix {

// Reading the pictures of a run back: each picture is decoded and must carry exactly the
// bytes of its record's payload.

// Empty when the picture at `path` carries exactly `expected`; else the reason.
QString readBackProblem(const QString &path, const QByteArray &expected);

struct ReadBackRequest {
    Settings settings; // the run's snapshot: output folder, picture type, content type
    Channel channel = Channel::Own;
    int recordCount = 0;
    std::function<const Record &(int row)> recordAt; // called from several threads at once
    QSet<int> skipRows;                              // rows (0-based) not to check, e.g. failed ones
    int threads = 0;                                 // 0 for one per core
    // Called on the calling thread now and then with the pictures checked so far; returning
    // false stops the check (no new picture is started).
    std::function<bool(int done, int total)> progress;
};

struct ReadBackFailure {
    int row = 0; // 1-based position in the list
    QString filename;
    QString reason;
};

struct ReadBackSummary {
    int checked = 0; // pictures read
    int exact = 0;   // pictures that carry exactly their record's payload
    bool cancelled = false;
    std::vector<ReadBackFailure> failures; // in list order
};

// Checks the picture of every record with a payload. Of several records with the same file
// name only the last one's picture is on disk, so only that record is checked.
ReadBackSummary readBackPictures(const ReadBackRequest &request);

} // namespace kodrix
