#pragma once

#include "app/Workspace.h"
#include "settings/LiveSettings.h"

#include <QLabel>
#include <QMainWindow>

namespace kodrix {

inline const QString kMainWindowTitle = QStringLiteral("Velquen二维码生成软件");

// The main window. Its first showing prepares the workspace and opens the database.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Workspace &workspace, LiveSettings &settings);

signals:
    void firstShown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void prepareWorkspace();
    void refreshSummary();

    Workspace &workspace_;
    LiveSettings &settings_;
    QLabel *summary_ = nullptr;
    bool shownOnce_ = false;
};

} // namespace kodrix
