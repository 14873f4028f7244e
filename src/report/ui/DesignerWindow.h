#pragma once

#include "report/DesignModel.h"
#include "report/ui/PreviewWindow.h"

#include <QDialog>

class QLabel;
class QMenu;

namespace kodrix::report {

class DesignCanvas;
class DesignProperties;

// The style designer: the page with its bands and objects, an insert toolbar, the property
// panel, undo and redo, save and a preview. Modal; closing with unsaved changes asks to save,
// discard or go back.
class DesignerWindow final : public QDialog {
    Q_OBJECT
  public:
    // What the preview shows of the design as it is in the window; it gets a copy, so the
    // design stays as it is. Without one the preview lays the bare design out.
    using PreviewMaker = std::function<PreviewWindow::Preparer(const Document &design)>;

    // `fields` are the Descriptions offered for field memos (the bound record fields).
    DesignerWindow(const QString &styleFile, const QStringList &fields, PreviewMaker preview = {},
                   QWidget *parent = nullptr);

    // Opens the designer on the style file and returns when it has closed. A file that
    // cannot be read is reported and left as it is; then the answer is false.
    // `exportCheck` guards the preview's PDF export (see PreviewWindow::ExportCheck).
    // `menuFields`, when given, are what the 字段 menu offers instead of `fields`.
    static bool designModal(const QString &styleFile, const QStringList &fields, PreviewMaker preview,
                            QWidget *parent = nullptr, PreviewWindow::ExportCheck exportCheck = {},
                            const QStringList &menuFields = {});
    void setExportCheck(PreviewWindow::ExportCheck check) { exportCheck_ = std::move(check); }

    bool opened() const { return opened_; }
    QString openError() const { return openError_; }
    DesignModel &model() { return model_; }
    DesignCanvas &canvas() { return *canvas_; }
    // The line under the page: what the last change did that the page does not show plainly.
    QLabel &statusLine() { return *status_; }
    bool save();
    // What the 字段 menu offers, in its order (at first the Descriptions the window was given).
    void setFieldMenu(const QStringList &fields);
    QMenu &fieldMenu() { return *fieldMenu_; }

    void done(int result) override;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void buildToolbar(const QStringList &fields);
    void updateTitle();
    // Says in the status line when an object lies below its band, which then prints taller.
    void noteBandGrowth();
    void copySelection();
    void paste();
    // Where a new object goes: the band of the selection, else the first data band, else the
    // first band, else the page; and its place there.
    void insertInto(const std::function<QString(const QString &parent, const QRectF &rect)> &insert,
                    QSizeF sizeMm);

    DesignModel model_;
    PreviewMaker preview_;
    PreviewWindow::ExportCheck exportCheck_;
    DesignCanvas *canvas_ = nullptr;
    DesignProperties *properties_ = nullptr;
    QMenu *fieldMenu_ = nullptr;
    QLabel *status_ = nullptr;
    std::vector<Node> copied_;
    QString copiedFrom_; // the parent the copies came from
    bool opened_ = false;
    bool fitted_ = false;
    QString openError_;
};

} // namespace kodrix::report
