#pragma once

#include "app/Workspace.h"
#include "app/ui/HotAreas.h"
#include "import/ImportDocuments.h"
#include "settings/Settings.h"

#include <QMainWindow>

class QComboBox;

namespace kodrix {

class FloatingPanel;
class Logo;
class RecordGrid;
class RecordQueryPanel;
class Skin;
class TemplatePanel;

inline const QString kMainWindowTitle = QStringLiteral("Velquen二维码生成软件");

// The main window: the skin with its hot areas, the record grid, the floating panels and the
// hidden channel selector. It only wires these pieces to the commands; the hot areas whose
// commands other windows carry out are left as signals of hotAreas() (see HotAreas).
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Workspace &workspace, Settings &settings);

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
    Settings &settings_;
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
    bool shownOnce_ = false;
};

} // namespace kodrix
