#include "qr/GenerationRun.h"

#include "qr/Composition.h"
#include "qr/EncoderBinding.h"
#include "qr/OutputFolder.h"
#include "qr/ParallelWork.h"
#include "qr/Payload.h"
#include "qr/RecordPicture.h"
#include "qr/RunChecks.h"
#include "qr/RunTexts.h"
#include "store/RecordSet.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <optional>

namespace kodrix {

namespace {

// Rows that write the same file, chained in list order. Each chain is made by one worker,
// row after row, so the later record's picture is the one that stays, as it would be one
// record after the other. Names are compared case-folded, so that a file system that
// ignores case gives the same result.
struct FileChains {
    std::vector<int> heads; // the first row of each chain, in list order
    std::vector<int> next;  // the next row of the same chain, or -1
};

// The rows are sorted by the hash of their case-folded name, so that only the names of
// rows whose hashes meet are compared; memory stays at a few bytes a row however long
// the list is, and no copy of the names is kept.
FileChains chainByFile(const RunRequest &request) {
    const auto count = static_cast<size_t>(request.recordCount);
    auto foldedName = [&](int row) { return request.recordAt(row)[Column::filename].toCaseFolded(); };
    std::vector<std::pair<size_t, int>> byHash(count);
    for (int row = 0; row < request.recordCount; ++row)
        byHash[static_cast<size_t>(row)] = {qHash(foldedName(row)), row};
    std::sort(byHash.begin(), byHash.end());

    FileChains chains;
    chains.next.assign(count, -1);
    QHash<QString, int> lastRow; // within one hash value: the last row of each name
    for (size_t first = 0; first < count;) {
        size_t end = first + 1;
        while (end < count && byHash[end].first == byHash[first].first)
            ++end;
        if (end - first == 1) {
            chains.heads.push_back(byHash[first].second);
        } else {
            lastRow.clear();
            for (size_t i = first; i < end; ++i) { // rows in list order
                const int row = byHash[i].second;
                auto it = lastRow.find(foldedName(row));
                if (it == lastRow.end()) {
                    chains.heads.push_back(row);
                    lastRow.insert(foldedName(row), row);
                } else {
                    chains.next[static_cast<size_t>(*it)] = row;
                    *it = row;
                }
            }
        }
        first = end;
    }
    std::sort(chains.heads.begin(), chains.heads.end());
    return chains;
}

// The per-worker lists joined and sorted by row.
std::vector<RecordFailure> inListOrder(std::vector<std::vector<RecordFailure>> &perWorker) {
    std::vector<RecordFailure> all;
    for (auto &list : perWorker)
        all.insert(all.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
    std::sort(all.begin(), all.end(),
              [](const RecordFailure &a, const RecordFailure &b) { return a.row < b.row; });
    return all;
}

class Run {
  public:
    Run(const RunRequest &request, PreparedRun prepared, EncoderModules encoder)
        : request_(request), settings_(std::move(prepared.settings)), encoder_(std::move(encoder)) {
        state_.pictures = std::move(prepared.pictures);
    }

    const RunSettings &settings() const { return settings_; }
    // Pictures that would replace these files (names in the output folder) are not written.
    void keepFiles(QSet<QString> names) { notOurs_ = std::move(names); }

    // Settles the placements on the first row whose code can be made. False when the user
    // cancelled; a failure when a placement cannot be asked for.
    Result<bool> settlePlacements(PlacementProvider &provider) {
        for (int row = 0; row < request_.recordCount && placementsPending(settings_, state_); ++row) {
            const QString payload = payloadOf(row);
            if (payload.isEmpty())
                continue;
            auto working =
                makeWorkingPicture(encoder_, payloadBytes(payload), settings_.width, settings_.height);
            if (!working) // this row fails again, and is reported, when it is made
                continue;
            auto settled = kodrix::settlePlacements(*working, settings_, state_, provider);
            if (!settled)
                return Result<bool>::failure(settled.error());
            return *settled == Settlement::Settled;
        }
        return true;
    }

    RunSummary makeAll() {
        const FileChains chains = chainByFile(request_);
        const int threads = request_.threads > 0 ? request_.threads : defaultThreadCount();
        std::vector<std::vector<RecordFailure>> failures(static_cast<size_t>(threads));
        std::vector<std::vector<RecordFailure>> replaced(static_cast<size_t>(threads));
        // Per worker: the chain's last row whose picture was written, one per exact spelling
        // of the name (a chain holds the names that differ only in case).
        std::vector<std::vector<int>> lastWritten(static_cast<size_t>(threads));

        auto work = [&](int task, int worker) {
            std::vector<int> &written = lastWritten[static_cast<size_t>(worker)];
            written.clear();
            for (int row = chains.heads[static_cast<size_t>(task)]; row >= 0 && !stopped_.load();
                 row = chains.next[static_cast<size_t>(row)]) {
                bool made = false;
                if (Status status = makeRow(row, made); !status)
                    failures[static_cast<size_t>(worker)].push_back(
                        {row + 1, request_.recordAt(row)[Column::filename], status.error()});
                if (made)
                    noteWritten(written, row, replaced[static_cast<size_t>(worker)]);
                done_.fetch_add(1, std::memory_order_relaxed);
            }
        };
        auto watch = [&] {
            if (request_.progress && !request_.progress(done_.load(), request_.recordCount))
                stopped_ = true; // no record is started after this one
            return !stopped_.load();
        };
        const bool finished =
            runInParallel(static_cast<int>(chains.heads.size()), threads, work, watch) && !stopped_.load();

        RunSummary summary;
        summary.outputFolder = settings_.values.savepath;
        summary.recordCount = request_.recordCount;
        summary.withPayload = withPayload_.load();
        summary.cancelled = !finished;
        summary.failures = inListOrder(failures);
        summary.replaced = inListOrder(replaced);
        summary.made = made_.load() - static_cast<int>(summary.replaced.size());
        return summary;
    }

  private:
    QString payloadOf(int row) const {
        return buildPayload(settings_.values.doctype, request_.recordAt(row), request_.channel);
    }

    // `row`'s picture was written: it replaced the picture of the last written row of the very
    // same name, if any (names that differ only in case are two files here). `written` holds
    // the last written row of each spelling seen so far in the chain.
    void noteWritten(std::vector<int> &written, int row, std::vector<RecordFailure> &replaced) const {
        const QString name = request_.recordAt(row)[Column::filename];
        const auto same = std::find_if(written.begin(), written.end(), [&](int earlier) {
            return request_.recordAt(earlier).text(Column::filename) == name;
        });
        if (same == written.end()) {
            written.push_back(row);
            return;
        }
        replaced.push_back({*same + 1, name, run_text::kReplacedByRow.arg(row + 1)});
        *same = row;
    }

    // One record: nothing for an empty payload, else its picture or the reason it has none.
    // `written` tells whether a picture file was written.
    Status makeRow(int row, bool &written) {
        const QString payload = payloadOf(row);
        if (payload.isEmpty())
            return {};
        withPayload_.fetch_add(1, std::memory_order_relaxed);
        const QString &fileName = request_.recordAt(row)[Column::filename];
        if (Status name = checkFileName(fileName); !name)
            return name;
        if (const QString file = fileName + pictureTypeSuffix(settings_.pictureType); notOurs_.contains(file))
            return Status::failure(run_text::kNotOursExists.arg(file));
        auto file = makeCodeFile(encoder_, payloadBytes(payload), settings_, state_);
        if (!file)
            return Status::failure(file.error());
        if (Status written = writeCodeFile(settings_.values.savepath, fileName, *file, settings_.pictureType);
            !written)
            return written;
        made_.fetch_add(1, std::memory_order_relaxed);
        written = true;
        return {};
    }

    const RunRequest &request_;
    RunSettings settings_;
    QSet<QString> notOurs_;
    RunState state_;
    EncoderModules encoder_;
    std::atomic<int> done_{0};
    std::atomic<int> withPayload_{0};
    std::atomic<int> made_{0};
    std::atomic<bool> stopped_{false};
};

} // namespace

void useRecords(RunRequest &request, const RecordSet &records) {
    request.recordCount = records.size();
    request.recordAt = [&records](int row) -> const Record & { return records.at(row); };
}

QString RunSummary::completionMessage() const {
    QString text = withPayload > 0 && made == 0 ? run_text::kNothingMadeIn : run_text::kDoneSavedIn;
    text += outputFolder;
    const std::pair<int, const QString &> lines[] = {{trashed, run_text::kLastRunTrashed},
                                                     {deleted, run_text::kLastRunDeleted},
                                                     {stuck, run_text::kLastRunStuck},
                                                     {leftAlone, run_text::kOthersKept}};
    for (const auto &[count, line] : lines)
        if (count > 0)
            text += QLatin1Char('\n') + line.arg(count);
    return text;
}

namespace {
void appendRecordLines(QString &text, const std::vector<RecordFailure> &records) {
    for (const RecordFailure &record : records)
        text += QLatin1Char('\n') + run_text::recordLine(record.row, record.filename, record.reason);
}
} // namespace

QString RunSummary::problemReport() const {
    QString text;
    if (!complete()) {
        text = run_text::kMadeOfNeeded.arg(withPayload).arg(made);
        if (cancelled)
            text += run_text::kMakingCancelled;
        text += run_text::kFullStop;
        if (!failures.empty())
            text += run_text::kNotMadeList.arg(failures.size());
        appendRecordLines(text, failures);
    }
    if (!replaced.empty()) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += run_text::kReplacedList.arg(replaced.size());
        appendRecordLines(text, replaced);
    }
    return text;
}

class GenerationJob::Steps {
  public:
    Steps(const RunRequest &request, PreparedRun prepared, EncoderModules encoder)
        : request(request), run(request, std::move(prepared), std::move(encoder)) {}

    const QString &outputFolder() const { return run.settings().values.savepath; }

    // The picture file names the records ask for, in list order, once each.
    QStringList pictureNames() const {
        QStringList names;
        QSet<QString> seen;
        const QString type = pictureTypeSuffix(run.settings().pictureType);
        for (int row = 0; row < request.recordCount; ++row) {
            const QString &fileName = request.recordAt(row)[Column::filename];
            const QString name = fileName + type;
            if (!seen.contains(name) && checkFileName(fileName)) {
                seen.insert(name);
                names << name;
            }
        }
        return names;
    }

    const RunRequest &request;
    Run run;
    FolderSurvey survey;
    QStringList listed; // the picture list written before the pictures
};

GenerationJob::GenerationJob(std::unique_ptr<Steps> steps) : steps_(std::move(steps)) {}
GenerationJob::~GenerationJob() = default;

Result<std::unique_ptr<GenerationJob>> GenerationJob::prepare(const RunRequest &request) {
    using R = Result<std::unique_ptr<GenerationJob>>;
    auto prepared = prepareRun(request.settings, request.programFolder);
    if (!prepared)
        return R::failure(prepared.error());
    auto encoder = EncoderModules::load(request.programFolder);
    if (!encoder)
        return R::failure(encoder.error());
    auto steps = std::make_unique<Steps>(request, std::move(prepared).value(), std::move(encoder).value());
    return std::unique_ptr<GenerationJob>(new GenerationJob(std::move(steps)));
}

Result<bool> GenerationJob::settlePlacements() {
    CentredPlacement centred;
    PlacementProvider *provider = steps_->request.placement;
    return steps_->run.settlePlacements(provider ? *provider : centred);
}

Status GenerationJob::emptyOutputFolder() {
    const QString &folder = steps_->outputFolder();
    Result<FolderSurvey> surveyed = surveyOutputFolder(folder);
    if (!surveyed)
        return Status::failure(surveyed.error());
    steps_->survey = std::move(surveyed).value();
    const FolderSurvey &survey = steps_->survey;
    steps_->run.keepFiles(survey.others);
    // Listed before anything is removed or written, so that a run cut short still knows its
    // pictures next time: the last run's (removed by makeAll) and the names this run may write
    // (never one of the others).
    QStringList listed = survey.ours;
    const QSet<QString> last(survey.ours.begin(), survey.ours.end());
    for (const QString &name : steps_->pictureNames())
        if (!survey.others.contains(name) && !last.contains(name))
            listed << name;
    if (Status written = writePictureList(folder, listed); !written)
        return written;
    steps_->listed = std::move(listed);
    return {};
}

RunSummary GenerationJob::makeAll() {
    // On the worker: moving many pictures to the trash takes its time.
    const FolderClearing clearing =
        removePictures(steps_->outputFolder(), steps_->survey.ours, steps_->request.removal);
    RunSummary summary = steps_->run.makeAll();
    summary.leftAlone = static_cast<int>(steps_->survey.others.size());
    summary.trashed = clearing.trashed;
    summary.deleted = clearing.deleted;
    summary.stuck = static_cast<int>(clearing.stuck.size());
    // The list narrowed to the pictures that are there now; when this fails the wider list
    // written before stays, which names nothing of anyone else's.
    QStringList present;
    const QString folder = withTrailingSlash(steps_->outputFolder());
    for (const QString &name : steps_->listed)
        if (const QFileInfo file(folder + name); file.isFile() && !file.isSymLink())
            present << name;
    if (present.size() != steps_->listed.size())
        writePictureList(folder, present);
    return summary;
}

RunSummary GenerationJob::cancelledBeforeStart() const {
    RunSummary summary;
    summary.outputFolder = steps_->outputFolder();
    summary.recordCount = steps_->request.recordCount;
    summary.cancelled = true;
    return summary;
}

const RunSettings &GenerationJob::settings() const {
    return steps_->run.settings();
}

Result<RunSummary> runGeneration(const RunRequest &request) {
    using R = Result<RunSummary>;
    auto job = GenerationJob::prepare(request);
    if (!job)
        return R::failure(job.error());
    auto settled = (*job)->settlePlacements();
    if (!settled)
        return R::failure(settled.error());
    if (!*settled) // cancelled before anything was touched
        return (*job)->cancelledBeforeStart();
    if (Status emptied = (*job)->emptyOutputFolder(); !emptied)
        return R::failure(emptied.error());
    return (*job)->makeAll();
}

} // namespace kodrix
