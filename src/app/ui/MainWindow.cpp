/*
 * Builds the main window over the painted skin and places the grid, the status line, the style
 * area and the floating panels at fixed spots. The hot areas are handed to wireWindowCommands for
 * their commands. Opening the workspace waits for the first show: showEvent runs prepareWorkspace
 * once and then emits firstShown, which other code uses to fill its lists. The list commands
 * (import, delete, clear) work on the workspace and show any failure as a message. The generation
 * flow gets records and the channel through callbacks that read the window's state only when they
 * run.
 */
#include "app/ui/MainWindow.h"

#include "app/ui/Commands.h"
#include "app/ui/Skin.h"
#include "common/ProductInfo.h"
#include "common/ui/Messages.h"
#include "import/Import.h"
#include "import/ImportMessages.h"
#include "import/ui/ImportRunner.h"
#include "import/ui/TemplatePanel.h"
#include "qr/ui/GenerationFlow.h"
#include "settings/ui/SettingsDialog.h"
#include "store/ContentType.h"
#include "store/StoreMessages.h"
#include "store/ui/ListStatusLine.h"
#include "store/ui/RecordGrid.h"
#include "store/ui/RecordQueryPanel.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QShowEvent>

Q_LOGGING_CATEGORY(lcMainWindow, "kodrix.app")

namespace kodrix {

namespace {
constexpr QSize kClientSize(843, 616);
} // namespace

// Members are built in their header order. opener_ is declared before templatePanel_, so it
// already exists when the template panel receives it.
MainWindow::MainWindow(Workspace &workspace, LiveSettings &settings)
    : workspace_(workspace), settings_(settings), skin_(new Skin(this)), logo_(new Logo(skin_)),
      grid_(new RecordGrid(skin_)), listStatus_(new ListStatusLine(workspace.list(), skin_)),
      styleGridArea_(new QWidget(skin_)), hotAreas_(new HotAreas(skin_)),
      queryPanel_(new RecordQueryPanel(*grid_, skin_)),
      templatePanel_(new TemplatePanel(workspace.folder(), opener_, skin_)),
      styleInputPanel_(new FloatingPanel(QStringLiteral("sryswjxxGroupBox"),
                                         QStringLiteral("输入样式文件信息"), {369, 137},
                                         FloatingPanel::Drag::Movable, skin_)),
      styleRenamePanel_(new FloatingPanel(QStringLiteral("xgyswjxxGroupBox"),
                                          QStringLiteral("修改样式文件信息"), {369, 101},
                                          FloatingPanel::Drag::Movable, skin_)),
      styleQueryPanel_(new FloatingPanel(QStringLiteral("yswjcxGroupBox"), QStringLiteral("样式文件查询"),
                                         {289, 89}, FloatingPanel::Drag::Fixed, skin_)),
      channelList_(new QComboBox(this)),
      settingsDialog_(new SettingsDialog(settings, workspace.folder(), this)),
      generation_(new GenerationFlow({&settings, workspace.folder(),
                                      [this](RunRequest &request) {
                                          // Records are added only when the workspace has a record
                                          // set. While the database is not open, the request goes
                                          // on unchanged.
                                          if (const RecordSet *records = workspace_.records())
                                              useRecords(request, *records);
                                      },
                                      [this] { return channel(); }},
                                     this)) {
    setWindowTitle(QString::fromUtf16(kProductName));
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(kClientSize);
    setCentralWidget(skin_);
    // The window background uses the see-through colour, so whatever shows beyond the skin matches
    // the colour outside its shape.
    QPalette background = palette();
    background.setColor(QPalette::Window, kSeeThroughColour);
    setPalette(background);
    // Only the skin's shape is the window; the see-through corners let clicks pass below.
    setMask(QRegion(Skin::shape(kClientSize).toFillPolygon().toPolygon()));

    grid_->setGeometry(kRecordGridFrame);
    listStatus_->setGeometry(kListStatusRect);
    styleGridArea_->setObjectName(QStringLiteral("RzPanel1"));
    styleGridArea_->setGeometry(kStyleGridFrame);

    grid_->useList(workspace.list());
    // This order is the order in which prepareWorkspace centres the panels. Raising them one by
    // one puts all of them above the grid, with styleQueryPanel_ on top.
    panels_ = {styleInputPanel_, styleRenamePanel_, templatePanel_, queryPanel_, styleQueryPanel_};
    styleQueryPanel_->addCloseMark(QStringLiteral("yswjcxCloseLabel"));
    for (FloatingPanel *panel : panels_)
        panel->raise();

    channelList_->setObjectName(QStringLiteral("ComboBox6"));
    // Each channel is stored as item data. Index 0 makes Own the starting channel, and the combo
    // stays hidden from the user.
    for (Channel channel : {Channel::Own, Channel::Tervik1})
        channelList_->addItem(channelName(channel), QVariant::fromValue(channel));
    channelList_->setCurrentIndex(0);
    channelList_->hide();

    logo_->move(30, 16);
    // The commands are wired last, once every child they reach exists.
    wireWindowCommands(*this, workspace_, settings_);

    // Centres the window in the primary screen's free area. For example, a 1920×1040 area at the
    // origin puts the 843×616 window at (538, 212).
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        move(free.x() + (free.width() - width()) / 2, free.y() + (free.height() - height()) / 2);
    }
}

Channel MainWindow::channel() const {
    // Reads the Channel stored as the current item's data.
    return channelList_->currentData().value<Channel>();
}

void MainWindow::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    // Show events recur, for example after minimising; the flag limits the workspace setup and
    // firstShown to the first show.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    prepareWorkspace();
    qCInfo(lcMainWindow, "main window shown");
    emit firstShown();
}

void MainWindow::prepareWorkspace() {
    // The folders are prepared inside edit, so any settings changes prepareFolders makes go
    // through LiveSettings.
    settings_.edit([this](Settings &values) { workspace_.prepareFolders(values); });
    logo_->showChannel(channel());
    logo_->raise();
    // A failed open is shown and stops here. The content type is not adopted and the grid colours
    // and panels are not prepared, yet showEvent still emits firstShown.
    if (Status opened = workspace_.openDatabase(); !opened) {
        showMessage(opened.error(), this);
        return;
    }
    settings_.edit([this](Settings &values) { workspace_.adoptListContentType(values); });
    grid_->applyColours();
    // Panels are coloured and centred only after the database opens, in panels_ order.
    for (FloatingPanel *panel : panels_) {
        panel->setFaceColour(kPanelColour);
        panel->centreInParent();
    }
}

void MainWindow::showPanel(QWidget *panel) {
    panel->show();
    panel->raise();
}

void MainWindow::importRecords() {
    // A cancelled dialog returns an empty name, so nothing is imported.
    const QString file = QFileDialog::getOpenFileName(this, QString(), QString(), kImportFileFilter);
    if (!file.isEmpty())
        importFile(file);
}

void MainWindow::importFile(const QString &file) {
    // The import needs an open record set as its target; without one the user is told and nothing
    // runs.
    if (workspace_.records() == nullptr) {
        showMessage(kListNotOpenMessage, this);
        return;
    }
    // A text file's lines fill only 文本: into a list of another type they would make empty codes.
    if (importerFor(file) == &importTextFile && !textImportSuitsList(settings_.values()) &&
        !askOkCancel(kTextImportCaption,
                     textLinesFillOnlyTextMessage(contentTypeName(settings_.values().doctype)) +
                         kAppendTextQuestion,
                     this))
        return;
    // replace runs whatever the outcome, so changes the import made to this copy are kept even
    // when it reports a message.
    Settings values = settings_.snapshot(); // the import sets the content type in it
    ImportTarget target{*workspace_.records(), values, workspace_.folder()};
    const ImportOutcome outcome =
        runImport(file, target, workspace_.database()->file(), workspace_.list(), this);
    settings_.replace(values);
    // An empty message means there is nothing to report.
    if (!outcome.message.isEmpty())
        showMessage(outcome.message, this);
}

void MainWindow::deleteRecord() {
    // Only a failure needs handling here; the grid follows the list's own change.
    const Status deleted = workspace_.list().deleteCurrent();
    if (!deleted)
        showMessage(deleted.error(), this);
}

void MainWindow::clearList() {
    const Status cleared = workspace_.list().clear();
    if (!cleared)
        showMessage(cleared.error(), this);
}

} // namespace kodrix
