#pragma once

#include "common/ProgramFolder.h"
#include "report/ui/PreviewWindow.h"
#include "settings/Settings.h"
#include "store/Database.h"
#include "store/RecordSet.h"
#include "styles/StyleListModel.h"

#include <QWidget>

#include <functional>
#include <memory>

class QTableView;

namespace kodrix {

class AddStyleBox;
class LocateStyleBox;
class RenameStyleBox;
class StyleRegistry;

// The style list (grid `styleDBGridEh`) with its commands. The main window places the panel
// and calls one slot per command; every command works on the grid's current row.
class StylePanel final : public QWidget {
    Q_OBJECT
  public:
    StylePanel(ProgramFolder folder, const Settings &settings, QWidget *parent = nullptr);
    ~StylePanel() override;

    // The opened database and the working list (both null while the program has none).
    void setDatabase(Database *database, const RecordSet *records);
    // Reads the list again, newest first, and makes the first row current.
    void reload();
    QString selectedName() const;
    int currentRow() const;
    void setCurrentRow(int row);

    // Puts the boxes into hosts of the main window (its floating panels): each box fills
    // `area(host)`, and showing a box shows its host. Until then each box has a small window
    // of its own.
    void hostBoxes(QWidget *addHost, QWidget *renameHost, QWidget *locateHost,
                   const std::function<QRect(QWidget *host)> &area);

    QTableView *grid() const { return grid_; }
    AddStyleBox *addBox() const { return addBox_; }
    RenameStyleBox *renameBox() const { return renameBox_; }
    LocateStyleBox *locateBox() const { return locateBox_; }
    const StyleListModel &model() const { return model_; }

    // How the panel talks to the user; the defaults are modal message boxes. Tests replace them.
    std::function<void(const QString &text)> notify;
    std::function<bool(const QString &text, const QString &caption)> ask;
    // Opens the modal preview on pages made by a preparer; the default is the report
    // preview window.
    std::function<void(const QString &title, report::PreviewWindow::Preparer preparer)> preview;
    // The style designer: opens on a style file and returns when it has closed; false when it
    // could not open the file. The default is the report designer window.
    std::function<bool(const QString &styleFile)> designer;

    // The designer's preview of a design: with the records once their codes have been made.
    report::PreviewWindow::Preparer designPreview(const report::Document &design) const;
    // What the previews' PDF export refuses: the program's own files (checkPdfTarget).
    report::PreviewWindow::ExportCheck pdfCheck() const;

  public slots:
    void addStyle();     // 增加样式: shows the add box
    void designStyle();  // 修改样式
    void deleteStyle();  // 删除样式
    void queryStyles();  // 查询样式: shows the locate box
    void renameStyle();  // 重命名样式: shows the rename box
    void previewStyle(); // 预览样式: the style as designed, without records
    void previewSheet(); // 预览生成的二维码: the records laid out with the selected style

  private:
    void confirmAdd();
    void confirmRename();
    void locate(int column, const QString &key);
    static void showHost(QWidget *host);
    std::unique_ptr<StyleRegistry> registry() const;

    ProgramFolder folder_;
    const Settings &settings_;
    Database *database_ = nullptr;
    const RecordSet *records_ = nullptr;
    StyleListModel model_;
    QTableView *grid_;
    AddStyleBox *addBox_;
    RenameStyleBox *renameBox_;
    LocateStyleBox *locateBox_;
    QWidget *addHost_;
    QWidget *renameHost_;
    QWidget *locateHost_;
};

} // namespace kodrix
