#pragma once

#include "app/Workspace.h"
#include "app/ui/HotAreas.h"
#include "import/ImportDocuments.h"
#include "settings/LiveSettings.h"

#include <QMainWindow>

class QComboBox;

namespace kodrix {

class FloatingPanel;
class GenerationFlow;
class Logo;
class RecordGrid;
class RecordQueryPanel;
class SettingsDialog;
class Skin;
class TemplatePanel;

// The main window: the skin with its hot areas, the record grid, the floating panels and the
// hidden channel selector. It only wires these pieces to the commands; the hot areas whose
// commands other windows carry out are left as signals of hotAreas() (see HotAreas).
class MainWindow final : public QMainWindow {
    Q_OBJECT
  public:
    MainWindow(Workspace &workspace, LiveSettings &settings);

    HotAreas &hotAreas() { return *hotAreas_; }
    RecordGrid &recordGrid() { return *grid_; }
    RecordQueryPanel &queryPanel() { return *queryPanel_; }
    TemplatePanel &templatePanel() { return *templatePanel_; }
    // The style grid's place (`RzPanel1`), empty until the style list moves in.
    QWidget &styleGridArea() { return *styleGridArea_; }
    // A floating panel by its object name.
    FloatingPanel *panel(const QString &objectName) const;
    // The distribution channel chosen by the hidden `ComboBox6`.
    QString channel() const;
    SettingsDialog &settingsDialog() { return *settingsDialog_; }
    GenerationFlow &generation() { return *generation_; }

  signals:
    void firstShown();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void prepareWorkspace();
    void wireCommands();
    void importRecords();
    void deleteRecord();
    void clearList();
    void showPanel(QWidget *panel);

    Workspace &workspace_;
    LiveSettings &settings_;
    DesktopDocumentOpener opener_;
    Skin *skin_;
    Logo *logo_;
    RecordGrid *grid_;
    QWidget *styleGridArea_;
    HotAreas *hotAreas_;
    RecordQueryPanel *queryPanel_;
    TemplatePanel *templatePanel_;
    std::vector<FloatingPanel *> panels_; // in the order they are centred
    QComboBox *channelList_;
    SettingsDialog *settingsDialog_;
    GenerationFlow *generation_;
    bool shownOnce_ = false;
};

} // namespace kodrix
