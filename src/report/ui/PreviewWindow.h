#pragma once

#include "common/Result.h"
#include "report/Layout.h"

#include <QDialog>
#include <QPageLayout>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QStackedWidget;

namespace kodrix::report {

class PageView;

// The modal preview: pages laid out by a preparer that runs on a worker thread (the window
// stays responsive and shows its progress meanwhile), zoom, page navigation, printing through
// the system's print dialog, page setup and export to PDF; printing and export run on a
// worker too.
class PreviewWindow final : public QDialog {
    Q_OBJECT
  public:
    using Preparer = std::function<PreparedReport()>;
    // Asked before a PDF is exported to a file: a failure refuses that file with its message.
    using ExportCheck = std::function<Status(const QString &file)>;

    PreviewWindow(const QString &title, Preparer preparer, QWidget *parent = nullptr);

    // Opens a preview window modally and returns when the user has closed it.
    static void showModal(const QString &title, Preparer preparer, QWidget *parent = nullptr,
                          ExportCheck exportCheck = {});

    void setExportCheck(ExportCheck check) { exportCheck_ = std::move(check); }

    bool isPreparing() const { return !report_; }
    // Why the prepared pages were refused (PreparedReport::refusal), shown in place of the pages.
    QString refusal() const { return refusal_; }
    // Preparing, printing or exporting: the pages are hidden until the worker is done.
    bool isBusy() const { return busy_; }
    int pageCount() const;
    int currentPage() const; // 0-based
    double zoom() const;
    // What the zoom box shows ("125%", say).
    QString zoomText() const;
    void setCurrentPage(int index);
    void setZoom(double zoom);
    // The paper layout the print dialog starts from (from the first page, until the user
    // changes it in the page setup).
    QPageLayout printLayout() const { return printLayout_; }

  public slots:
    void printPages();
    void pageSetup();
    void exportPdf(); // asks for the file
    void exportPdfTo(const QString &file);
    void zoomIn();
    void zoomOut();

  signals:
    // The pages are ready (also when there are none).
    void prepared();
    // An export has ended, with its outcome.
    void exported(const kodrix::Status &outcome);

  private:
    void buildWindow();
    void start(Preparer preparer);
    void runBusy(const QString &label, std::function<void()> work, std::function<void()> done);
    void onPrepared(std::shared_ptr<const PreparedReport> report);
    void applyZoomChoice(int index);
    void showZoom();
    void refreshControls();

    std::shared_ptr<const PreparedReport> report_;
    ExportCheck exportCheck_;
    QString refusal_;
    QPageLayout printLayout_;
    bool userPageLayout_ = false;
    bool busy_ = false;

    QStackedWidget *stack_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QLabel *preparingLabel_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    PageView *view_ = nullptr;
    QComboBox *zoomBox_ = nullptr;
    QSpinBox *pageBox_ = nullptr;
    QLabel *pageLabel_ = nullptr;
    QLabel *noteLabel_ = nullptr; // what the pages show only as framed boxes
    QList<QPushButton *> needPages_;
};

} // namespace kodrix::report
