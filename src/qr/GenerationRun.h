#pragma once

#include "common/Channels.h"
#include "common/ProgramFolder.h"
#include "common/Result.h"
#include "qr/OutputFolder.h"
#include "qr/Placement.h"
#include "qr/RunState.h"
#include "settings/Settings.h"
#include "store/ContentType.h"
#include "store/Record.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kodrix {

class RecordSet;

// What one generation run works on.
struct RunRequest {
    RunRequest(Settings snapshot, ProgramFolder folder)
        : settings(std::move(snapshot)), programFolder(std::move(folder)) {}

    Settings settings;           // the snapshot of the live settings, taken once at the start
    ProgramFolder programFolder; // where the encoder modules are
    Channel channel = Channel::Own;
    int recordCount = 0;
    std::function<const Record &(int row)> recordAt; // rows 0 .. recordCount - 1, in list order;
                                                     // called from several threads at once
    PlacementProvider *placement = nullptr;          // asked on the calling thread
    int threads = 0;                                 // worker threads; 0 for one per core
    // Where the pictures of the last run go when the output folder is cleared: the desktop's
    // trash where it takes them (so that a wrong folder choice can be undone), else deleted.
    PictureRemoval removal = PictureRemoval::Trash;
    // Called on the calling thread now and then while pictures are made, with the rows done
    // so far; returning false cancels the run (no new record is started).
    std::function<bool(int done, int total)> progress;
};

// The working list as the run reads it.
void useRecords(RunRequest &request, const RecordSet &records);

// A record that got no picture.
struct RecordFailure {
    int row = 0; // 1-based position in the list
    QString filename;
    QString reason;
};

struct RunSummary {
    QString outputFolder;
    int recordCount = 0; // rows visited
    int withPayload = 0; // rows whose payload was not empty
    int made = 0;        // picture files written (a file written twice counts once)
    int leftAlone = 0;   // entries of the output folder the program did not write; they stayed
    int trashed = 0;     // pictures of the last run moved to the trash
    int deleted = 0;     // pictures of the last run deleted
    int stuck = 0;       // pictures of the last run that could not be removed
    bool cancelled = false;
    std::vector<RecordFailure> failures; // in list order
    // Records whose picture a later record with the same file name replaced, in list order.
    std::vector<RecordFailure> replaced;

    // Every row with a payload got its picture (perhaps replaced by a later one's).
    bool complete() const {
        return !cancelled && failures.empty() && made + static_cast<int>(replaced.size()) == withPayload;
    }
    // "批量生成完毕，已经保存在：" and the folder, how many pictures of the last run went (to
    // the trash or deleted) and how many other entries stayed in it.
    QString completionMessage() const;
    // The count of pictures made and one line per record that got none, when not complete;
    // then one line per record whose picture was replaced. Empty when there is neither.
    QString problemReport() const;
};

// One run in the steps a window sequences, so that it never waits on the long part:
//   1. prepare(): the checks and the encoder modules (nothing touched yet; a failure is the
//      message to show);
//   2. settlePlacements(): asks the request's placement provider, on the calling thread;
//   3. emptyOutputFolder(): sorts the output folder into the last run's pictures (its picture
//      list) and the rest, and lists this run's;
//   4. makeAll(): removes the last run's pictures, then makes every record on worker threads;
//      it may be called from any thread (the window calls it on its worker) and reports
//      through the request's progress, which may cancel between records.
// The request must outlive the job.
class GenerationJob {
  public:
    static Result<std::unique_ptr<GenerationJob>> prepare(const RunRequest &request);
    ~GenerationJob();

    // False when the user cancelled a placement; a failure when one cannot be asked for.
    Result<bool> settlePlacements();
    Status emptyOutputFolder();
    RunSummary makeAll();

    // The summary of a run that was cancelled before anything was touched.
    RunSummary cancelledBeforeStart() const;
    const RunSettings &settings() const;

  private:
    class Steps;
    explicit GenerationJob(std::unique_ptr<Steps> steps);
    std::unique_ptr<Steps> steps_;
};

// The batch generation run: the checks (a failure is the message to show, and nothing has
// been touched), the placements, the emptying of the output folder, then every record in
// list order on all worker threads. The files written are the same as one record after the
// other would write: of two records with one file name the later one's picture stays.
Result<RunSummary> runGeneration(const RunRequest &request);

} // namespace kodrix
