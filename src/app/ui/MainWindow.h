#pragma once

#include "app/Workspace.h"
#include "app/ui/HotAreas.h"
#include "common/Channels.h"
#include "import/ImportDocuments.h"
#include "settings/LiveSettings.h"

#include <QMainWindow>

class QComboBox;

namespace kodrix {

class FloatingPanel;
class GenerationFlow;
class ListStatusLine;
class Logo;
class RecordGrid;
class RecordQueryPanel;
class SettingsDialog;
class Skin;
class TemplatePanel;

// The main window: the skin with its hot areas, the record grid, the floating panels and the
// hidden channel selector, and the list commands it carries out itself. The hot areas are
// connected to their commands in one place (Commands.h).
class MainWindow final : public QMainWindow {
    Q_OBJECT
  public:
    MainWindow(Workspace &workspace, LiveSettings &settings);

    HotAreas &hotAreas() { return *hotAreas_; }
    RecordGrid &recordGrid() { return *grid_; }
    // The line under the grid with the record count and the content type.
    ListStatusLine &listStatus() { return *listStatus_; }
    RecordQueryPanel &queryPanel() { return *queryPanel_; }
    TemplatePanel &templatePanel() { return *templatePanel_; }
    // The style grid's place (`RzPanel1`), empty until the style list moves in.
    QWidget &styleGridArea() { return *styleGridArea_; }
    // The floating panels of the style boxes: new style, rename, query.
    FloatingPanel &styleInputPanel() { return *styleInputPanel_; }
    FloatingPanel &styleRenamePanel() { return *styleRenamePanel_; }
    FloatingPanel &styleQueryPanel() { return *styleQueryPanel_; }
    // Every floating panel, in the order they are centred.
    const std::vector<FloatingPanel *> &floatingPanels() const { return panels_; }
    DocumentOpener &documentOpener() { return opener_; }
    // The distribution channel chosen by the hidden `ComboBox6`.
    Channel channel() const;
    SettingsDialog &settingsDialog() { return *settingsDialog_; }
    GenerationFlow &generation() { return *generation_; }

    // The list commands: import a file chosen by the user, delete the current record, clear
    // the list. Failures are shown; the grid follows the list by itself.
    void importRecords();
    // Imports `file` as importRecords() does once the file is chosen; a text file into a list
    // whose type does not use 文本 asks first.
    void importFile(const QString &file);
    void deleteRecord();
    void clearList();
    void showPanel(QWidget *panel);

  signals:
    void firstShown();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void prepareWorkspace();

    Workspace &workspace_;
    LiveSettings &settings_;
    DesktopDocumentOpener opener_;
    Skin *skin_;
    Logo *logo_;
    RecordGrid *grid_;
    ListStatusLine *listStatus_;
    QWidget *styleGridArea_;
    HotAreas *hotAreas_;
    RecordQueryPanel *queryPanel_;
    TemplatePanel *templatePanel_;
    FloatingPanel *styleInputPanel_;
    FloatingPanel *styleRenamePanel_;
    FloatingPanel *styleQueryPanel_;
    std::vector<FloatingPanel *> panels_; // in the order they are centred
    QComboBox *channelList_;
    SettingsDialog *settingsDialog_;
    GenerationFlow *generation_;
    bool shownOnce_ = false;
};

} // namespace kodrix
