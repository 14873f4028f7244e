// The style list panel and the preview window, driven as a user would, on the offscreen platform.
#include "store/StoreFixture.h"

#include "report/Fr3Reader.h"
#include "report/ReportMessages.h"
#include "report/ui/PreviewTexts.h"
#include "report/ui/PreviewWindow.h"
#include "styles/SheetBinding.h"
#include "styles/StyleMessages.h"
#include "styles/StyleRegistry.h"
#include "styles/StyleTypes.h"
#include "styles/ui/StyleBoxes.h"
#include "styles/ui/StylePanel.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace kodrix;
using namespace kodrix::test;

namespace {

// The one style type every added style uses. SetUp copies the file named after it plus ".fr3" from
// the built program folder into the store's folder. ARowWhoseNameIsAPath later checks that no
// command changes that file.
const QString kType = QStringLiteral("电话样式");

// An empty A4 page with the 10 mm margins of most styles.
report::PreparedPage a4Page() {
    // The paper and margins chosen here are what PreparesAwayFromTheWindowThenPages expects page
    // setup to start from: 210 x 297 mm with 10 mm on each side.
    report::PreparedPage page;
    page.paperMm = QSizeF(210, 297);
    page.marginsMm = QMarginsF(10, 10, 10, 10);
    return page;
}

// Each test gets a fresh store, a panel bound to it, and hooks that record into member lists
// instead of opening boxes or windows. savepath is set to a folder that SetUp does not create.
// Tests that need output create it themselves, so the rest see the not-generated path.
class StylePanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QFile::copy(builtProgramFolder() + kType + QStringLiteral(".fr3"),
                    store.folder().file(kType + QStringLiteral(".fr3")));
        // Creates the 样式文件 folder under the store's folder; ThePreviewsExportNoPdf writes
        // 样式文件/样张.fr3 into it.
        QDir().mkpath(store.folder().file(QStringLiteral("样式文件")));
        // Only the path is set, and it is not created. PreviewsCheckBeforeTheyOpen and the
        // designer-preview test rely on the folder being missing until they mkpath it.
        settings.savepath = store.folder().file(QStringLiteral("二维码/"));
        panel.notify = [this](const QString &text) { messages << text; };
        // Records "caption|text" and returns `answer`, so a test decides whether a question is
        // confirmed by setting that field beforehand.
        panel.ask = [this](const QString &text, const QString &caption) {
            messages << caption + u'|' + text;
            return answer;
        };
        // Runs the preparer at once on the test thread and keeps its pages in `prepared`, so tests
        // can count page objects without a PreviewWindow.
        panel.preview = [this](const QString &title, report::PreviewWindow::Preparer preparer) {
            previewed << title;
            prepared = preparer();
        };
        // Adding a style opens the designer; here it only notes the file.
        panel.designer = [this](const QString &file) {
            designed << file;
            return true;
        };
        // Called after every hook is in place.
        panel.setDatabase(&store.db(), &records);
    }

    // Row names in model order. Tests compare whole lists, so order is checked too: newest first,
    // as the DesignOpens cases show.
    QStringList names() const {
        QStringList list;
        for (const StyleRow &row : panel.model().rows())
            list << row.name;
        return list;
    }
    // Acts as a user: opens the add box, types the name, picks kType and confirms. The same box
    // object is used on every call, so a refused name leaves the typed text in it.
    void addThroughBox(const QString &name) {
        panel.addStyle();
        panel.addBox()->nameEdit()->setText(name);
        panel.addBox()->typeBox()->setCurrentText(kType);
        emit panel.addBox()->confirmed();
    }

    // Declaration order is construction order. The store must come before `records` and `panel`,
    // because their initialisers use its database and folder.
    StoreFixture store;
    Settings settings;
    RecordSet records{store.db()};
    StylePanel panel{ProgramFolder(store.folder().path()), settings};
    QStringList messages;
    QStringList previewed;
    QStringList designed;
    report::PreparedReport prepared;
    // What the ask hook returns: true confirms, false declines.
    bool answer = true;
};

} // namespace

TEST_F(StylePanelTest, AddRenameDeleteThroughTheBoxes) {
    EXPECT_EQ(panel.addBox()->typeBox()->count(), styleTypes().size());
    EXPECT_EQ(panel.addBox()->type(), styleTypes().first());
    // This local designer replaces the fixture's hook so the test sees the single file the add
    // opened.
    QString designed;
    panel.designer = [&](const QString &file) {
        designed = file;
        return true;
    };

    addThroughBox(QStringLiteral("名片"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_EQ(names(), QStringList{QStringLiteral("名片")});
    EXPECT_EQ(designed, stylePath(ProgramFolder(store.folder().path()), QStringLiteral("名片")));
    EXPECT_FALSE(panel.addBox()->isVisible());

    // The same name again: refused, the box stays open with what was typed.
    addThroughBox(QStringLiteral("名片"));
    // Exactly one message, because the list was still empty after the first add.
    EXPECT_EQ(messages, QStringList{style_text::styleExists(QStringLiteral("名片"))});
    EXPECT_TRUE(panel.addBox()->isVisible());
    EXPECT_EQ(panel.addBox()->name(), QStringLiteral("名片"));

    panel.renameStyle();
    panel.renameBox()->nameEdit()->setText(QStringLiteral("新名片"));
    emit panel.renameBox()->confirmed();
    EXPECT_EQ(names(), QStringList{QStringLiteral("新名片")});
    EXPECT_FALSE(panel.renameBox()->isVisible());

    messages.clear();
    // With answer false the delete question is declined and the row stays. With true it goes. Both
    // attempts record the same question.
    answer = false;
    panel.deleteStyle();
    EXPECT_EQ(names(), QStringList{QStringLiteral("新名片")});
    answer = true;
    panel.deleteStyle();
    EXPECT_TRUE(names().isEmpty());
    const QString question = style_text::kDeleteCaption + u'|' + style_text::kDeleteQuestion;
    EXPECT_EQ(messages, (QStringList{question, question}));

    // On an empty list the question is asked and nothing else happens.
    panel.deleteStyle();
    // Three: the two earlier delete questions plus the one asked on the empty list.
    EXPECT_EQ(messages.size(), 3);
}

// Table-driven. Each case empties the registry, adds its styles an hour apart, reloads, selects
// the last row and runs designStyle. For example, in "listed style" fresh is at 09:00 and old at
// 08:00. Old is selected, the designer opens it, and old moves to the top.
TEST_F(StylePanelTest, DesignOpensTheSelectedStyleAndThenMovesItToTheTop) {
    const ProgramFolder folder(store.folder().path());
    const QString fresh = QStringLiteral("新样式"), old = QStringLiteral("旧样式");
    struct Case {
        const char *what;
        QStringList styles;   // newest first; the last one is selected
        QString fileDeleted;  // the style whose file went away
        bool designerOpens;   // false: the file could not be read
        QStringList designed; // the files the designer was opened on
        QStringList listAfter;
        QStringList messages;
    };
    const Case cases[] = {
        {"listed style", {fresh, old}, {}, true, {stylePath(folder, old)}, {old, fresh}, {}},
        {"empty list", {}, {}, true, {}, {}, {style_text::kNoStyleToDesign}},
        {"file deleted", {fresh, old}, old, true, {stylePath(folder, old)}, {old, fresh}, {}},
        {"unreadable file", {fresh, old}, {}, false, {stylePath(folder, old)}, {fresh, old}, {}},
    };
    StyleRegistry registry(store.db(), folder);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the styles the previous case left. names() still shows the panel as of its last
        // reload.
        for (const QString &name : names())
            ASSERT_TRUE(registry.remove(name).ok());
        const QDateTime day(QDate(2020, 5, 1), QTime(9, 0));
        for (qsizetype i = 0; i < c.styles.size(); ++i)
            ASSERT_TRUE(registry.add(c.styles[i], kType, day.addSecs(-3600 * i)).ok());
        if (!c.fileDeleted.isEmpty()) {
            ASSERT_TRUE(QFile::remove(stylePath(folder, c.fileDeleted)));
        }
        panel.reload();
        // With two styles this selects row 1, the older one. For the empty list it passes -1.
        panel.setCurrentRow(int(c.styles.size()) - 1);
        messages.clear();
        QStringList designed;
        panel.designer = [&](const QString &file) {
            designed << file;
            // Returning false stands for a file the designer could not read. In that case the list
            // order must not change.
            return c.designerOpens;
        };

        panel.designStyle();
        EXPECT_EQ(designed, c.designed);
        EXPECT_EQ(names(), c.listAfter);
        EXPECT_EQ(messages, c.messages);
        // Designing with nothing selected must not create a file for an empty name.
        EXPECT_FALSE(QFileInfo::exists(stylePath(folder, QString()))) << "no nameless style file";
    }
}

TEST_F(StylePanelTest, BoxesLiveInTheHostsTheWindowGivesThem) {
    QWidget window;
    QWidget *hosts[3];
    for (QWidget *&host : hosts) {
        host = new QWidget(&window);
        host->hide();
    }
    // Hosts 0, 1 and 2 receive the add, rename and locate boxes. The function gives the geometry
    // the panel applies, so the locate box ends up exactly at (0, 24, 360, 100).
    panel.hostBoxes(hosts[0], hosts[1], hosts[2], [](QWidget *) { return QRect(0, 24, 360, 100); });
    window.show();
    EXPECT_EQ(panel.addBox()->parentWidget(), hosts[0]);
    EXPECT_EQ(panel.locateBox()->geometry(), QRect(0, 24, 360, 100));

    panel.addStyle();
    EXPECT_TRUE(hosts[0]->isVisible());
    addThroughBox(QStringLiteral("样张"));
    // A successful confirm hides the whole host, not only the box inside it.
    EXPECT_FALSE(hosts[0]->isVisible());
    EXPECT_EQ(names(), QStringList{QStringLiteral("样张")});

    panel.renameStyle();
    EXPECT_TRUE(hosts[1]->isVisible());
    // Clicking the rename box's last push button closes it and hides host 1.
    QTest::mouseClick(panel.renameBox()->findChildren<QPushButton *>().last(), Qt::LeftButton); // 取消
    EXPECT_FALSE(hosts[1]->isVisible());
    panel.queryStyles();
    EXPECT_TRUE(hosts[2]->isVisible());
}

// abc is added at 09:00 and abd at 10:00 on 1 May, and xab at 09:00 the next day. After reload the
// newest, xab, is selected.
TEST_F(StylePanelTest, LocateBoxMovesTheSelection) {
    StyleRegistry registry(store.db(), ProgramFolder(store.folder().path()));
    const QDateTime day(QDate(2026, 5, 1), QTime(9, 0));
    for (const auto &[name, seconds] :
         {std::pair{QStringLiteral("abd"), 3600}, std::pair{QStringLiteral("abc"), 0},
          std::pair{QStringLiteral("xab"), 86400}})
        ASSERT_TRUE(registry.add(name, kType, day.addSecs(seconds)).ok());
    panel.reload();
    EXPECT_EQ(panel.selectedName(), QStringLiteral("xab"));

    panel.queryStyles();
    QTest::keyClicks(panel.locateBox()->nameEdit(), QStringLiteral("ab"));
    // "ab" selects abc, though abd starts with the same letters and xab contains them.
    EXPECT_EQ(panel.selectedName(), QStringLiteral("abc"));
    QTest::keyClicks(panel.locateBox()->nameEdit(), QStringLiteral("zz"));
    // The text is now "abzz", which matches no style, and the selection stays on abc.
    EXPECT_EQ(panel.selectedName(), QStringLiteral("abc"));

    // 2 May holds only xab, so the selection moves there. Going back to 1 May selects abc again.
    panel.locateBox()->dateEdit()->setDate(QDate(2026, 5, 2));
    EXPECT_EQ(panel.selectedName(), QStringLiteral("xab"));
    panel.locateBox()->dateEdit()->setDate(QDate(2026, 5, 1));
    EXPECT_EQ(panel.selectedName(), QStringLiteral("abc"));
}

TEST_F(StylePanelTest, PreviewsCheckBeforeTheyOpen) {
    panel.previewStyle(); // empty list
    // With an empty list the style preview reports a missing file under an empty name and opens
    // nothing.
    EXPECT_EQ(messages, QStringList{style_text::styleFileMissing(QString())});
    messages.clear();

    addThroughBox(QStringLiteral("样张"));
    panel.addBox()->window()->hide();
    panel.previewSheet();
    // The add above made a style, but the output folder does not exist yet. The sheet preview is
    // refused and no preview opens.
    EXPECT_EQ(messages, QStringList{style_text::kNotGenerated});
    EXPECT_TRUE(previewed.isEmpty());
    messages.clear();

    panel.previewStyle();
    ASSERT_EQ(previewed, QStringList{QStringLiteral("样张")});
    EXPECT_EQ(prepared.pages.size(), 1u);

    // One code picture per record; an empty list gives none.
    auto codes = [this] {
        int count = 0;
        for (const report::PreparedPage &page : prepared.pages)
            for (const report::PreparedObject &object : page.objects)
                count += object.dataPicture ? 1 : 0;
        return count;
    };
    ASSERT_TRUE(QDir().mkpath(settings.savepath));
    panel.previewSheet();
    EXPECT_EQ(previewed.size(), 2);
    // The folder now exists but there are no records, so the sheet preview opens with no codes.
    // After two inserted records it shows two.
    EXPECT_EQ(codes(), 0);
    records.insert(Record());
    records.insert(Record());
    ASSERT_TRUE(records.batchUpdate().ok());
    panel.previewSheet();
    EXPECT_EQ(codes(), 2);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(StylePanelTest, TheDesignersPreviewShowsTheRecordsOnceTheirCodesAreMade) {
    addThroughBox(QStringLiteral("样张"));
    auto design =
        report::readFr3File(stylePath(ProgramFolder(store.folder().path()), QStringLiteral("样张")));
    ASSERT_TRUE(design.ok()) << design.error().toStdString();
    report::Document unbound = *design; // a design the sheet cannot bind: it has no Page1
    // Renaming the page kSheetPageName finds leaves a design the sheet cannot bind to.
    unbound.find(kSheetPageName)->setName(QStringLiteral("Page2"));

    // The codes printed by the preview of a design; the design itself stays as it was.
    auto codesShown = [this](const report::Document &shown) {
        const report::Document before = shown;
        // designPreview returns a preparer. Calling it must give at least one page and must not
        // change the design passed in.
        const report::PreparedReport pages = panel.designPreview(shown)();
        EXPECT_EQ(shown, before);
        EXPECT_FALSE(pages.pages.empty());
        int count = 0;
        for (const report::PreparedPage &page : pages.pages)
            for (const report::PreparedObject &object : page.objects)
                count += object.dataPicture ? 1 : 0;
        return count;
    };
    EXPECT_EQ(codesShown(*design), 0) << "no output folder yet: the bare design";
    ASSERT_TRUE(QDir().mkpath(settings.savepath));
    EXPECT_EQ(codesShown(*design), 0) << "an empty list: the bare design";
    records.insert(Record());
    records.insert(Record());
    ASSERT_TRUE(records.batchUpdate().ok());
    EXPECT_EQ(codesShown(*design), 2);
    EXPECT_EQ(codesShown(unbound), 0) << "a design that does not bind: the bare design";
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST(PreviewWindow, ALayoutGivenUpOnItsLimitsSaysWhyInsteadOfPages) {
    report::PreparedReport givenUp;
    // A report that stopped on a work limit carries only overLimit. The window must show the
    // matching workLimitMessage and no pages.
    givenUp.overLimit = report::WorkLimitExceeded{report::WorkLimitExceeded::Limit::ObjectsPerPage,
                                                  QStringLiteral("Memo1"), 10000};
    report::PreviewWindow window(QStringLiteral("样张"), [&] { return givenUp; });
    QEventLoop loop;
    QObject::connect(&window, &report::PreviewWindow::prepared, &loop, &QEventLoop::quit);
    // The timer keeps a missing prepared signal from hanging the test. The loop quits either way,
    // and the checks then fail.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(window.pageCount(), 0);
    QStringList shown;
    for (const QLabel *label : window.findChildren<QLabel *>())
        if (label->isVisibleTo(&window))
            shown << label->text();
    EXPECT_TRUE(shown.contains(report::workLimitMessage(QStringLiteral("样张"), *givenUp.overLimit)))
        << shown.join(u'|').toStdString();
}

TEST(PreviewWindow, WhatThePagesShowOnlyAsBoxesIsNotedOnceUnderThem) {
    report::PreparedReport partly;
    partly.pages.resize(2);
    partly.pages[0].paperMm = partly.pages[1].paperMm = QSizeF(210, 297);
    // Two pages plus two undrawn classes and the script flag. The single note must name both and
    // stay the only one when the page changes.
    partly.undrawn.classes = {QStringLiteral("TfrxRichView"), QStringLiteral("TfrxChartView")};
    partly.undrawn.script = true;
    report::PreviewWindow window(QStringLiteral("样张"), [&] { return partly; });
    QEventLoop loop;
    QObject::connect(&window, &report::PreviewWindow::prepared, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    window.show();
    auto notes = [&] {
        QStringList shown;
        for (const QLabel *label : window.findChildren<QLabel *>())
            if (label->isVisibleTo(&window) && label->text().contains(QStringLiteral("富文本")))
                shown << label->text();
        return shown;
    };
    const QString note = report::undrawnNote(partly.undrawn);
    EXPECT_TRUE(note.contains(QStringLiteral("图表")) && note.contains(QStringLiteral("脚本")))
        << note.toStdString();
    EXPECT_EQ(notes(), QStringList{note});
    window.setCurrentPage(1);
    EXPECT_EQ(notes(), QStringList{note});
}

TEST(PreviewWindow, PreparesAwayFromTheWindowThenPages) {
    report::PreparedReport pages;
    pages.pages.resize(12, a4Page());
    // The preparer waits until the window has shown that it is busy.
    std::atomic<bool> release = false;
    // The preparer blocks until `release` is set. If the constructor prepared on its own thread,
    // the timer that sets `release` could never run. So seeing isPreparing true with no pages
    // shows the work runs elsewhere.
    report::PreviewWindow window(QStringLiteral("样张"), [&] {
        while (!release)
            QThread::msleep(5);
        return pages;
    });
    EXPECT_TRUE(window.isPreparing());
    EXPECT_EQ(window.pageCount(), 0);
    QEventLoop loop;
    QObject::connect(&window, &report::PreviewWindow::prepared, &loop, &QEventLoop::quit);
    // A zero-delay timer fires only once loop.exec() runs, after the busy state has been checked.
    QTimer::singleShot(0, [&] { release = true; });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_FALSE(window.isPreparing());
    EXPECT_EQ(window.pageCount(), 12);

    window.setCurrentPage(17);
    // setCurrentPage clamps to the range: 17 becomes 11, the last of 12 pages, and -1 becomes 0.
    EXPECT_EQ(window.currentPage(), 11);
    window.setCurrentPage(-1);
    EXPECT_EQ(window.currentPage(), 0);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_PageDown);
    EXPECT_EQ(window.currentPage(), 1);
    // Paging from "第 1 页" to "第 12 页" leaves the window as wide as it was.
    const int width = window.width();
    const int leastWidth = window.minimumSizeHint().width();
    QTest::keyClick(&window, Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End jumps to the last page, index 11.
    EXPECT_EQ(window.currentPage(), 11);
    QApplication::processEvents();
    EXPECT_EQ(window.width(), width);
    EXPECT_EQ(window.minimumSizeHint().width(), leastWidth);
    // The zoom box says the zoom in use, also between its listed steps.
    EXPECT_EQ(window.zoomText(), QStringLiteral("100%"));
    window.zoomIn();
    // Zoom starts at 1.0. zoomIn gives 1.25, and two zoomOut steps give 1.0 then 0.8, shown as
    // "80%".
    EXPECT_DOUBLE_EQ(window.zoom(), 1.25);
    EXPECT_EQ(window.zoomText(), QStringLiteral("125%"));
    window.zoomOut();
    window.zoomOut();
    EXPECT_EQ(window.zoomText(), QStringLiteral("80%"));
    // Page setup starts from the style's paper and margins.
    EXPECT_EQ(window.printLayout().pageSize().size(QPageSize::Millimeter).toSize(), QSize(210, 297));
    EXPECT_EQ(window.printLayout().margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));

    // The export runs on a worker too; the pages come back when it is done.
    TempFolder folder;
    const QString pdf = folder.file(QStringLiteral("样张.pdf"));
    bool exported = false;
    // The exported signal carries the Status of the export and quits the loop. The 20 s timer
    // below guards against a signal that never comes.
    QObject::connect(&window, &report::PreviewWindow::exported, &loop, [&](const Status &outcome) {
        exported = outcome.ok();
        loop.quit();
    });
    window.exportPdfTo(pdf);
    // Right after the call the window is busy, so the export does not run on this thread.
    EXPECT_TRUE(window.isBusy());
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(exported);
    EXPECT_FALSE(window.isBusy());
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
}

TEST_F(StylePanelTest, ARowWhoseNameIsAPathIsNeitherDesignedNorPreviewed) {
    // As a crafted database could list it: the template beside the style folder.
    const QString path = QStringLiteral("../") + kType;
    ASSERT_TRUE(
        store.db().ExecSql(QStringLiteral("insert into style values(?, '2026-01-01 00:00:00')"), {path}));
    ASSERT_TRUE(QDir().mkpath(settings.savepath));
    panel.reload();
    ASSERT_EQ(panel.selectedName(), path);
    // Kept to prove afterwards that no command overwrote the template the path would reach.
    const QByteArray templateBytes = store.folder().read(kType + QStringLiteral(".fr3"));

    const QList<std::function<void()>> commands = {
        [&] { panel.designStyle(); }, [&] { panel.previewStyle(); }, [&] { panel.previewSheet(); },
        [&] { panel.deleteStyle(); }};
    for (const auto &command : commands) {
        messages.clear();
        command();
        // Only the last message is compared, so a question asked before the refusal does not
        // matter.
        EXPECT_EQ(messages.last(), style_text::badStyleName(path));
    }
    EXPECT_TRUE(designed.isEmpty());
    EXPECT_TRUE(previewed.isEmpty());
    EXPECT_EQ(store.folder().read(kType + QStringLiteral(".fr3")), templateBytes);
    // Delete was refused too, so the row is still listed.
    EXPECT_EQ(names(), QStringList{path});
}

TEST_F(StylePanelTest, ThePreviewsExportNoPdfOverTheProgramsFiles) {
    const QString database = store.folder().file(QStringLiteral("data.mdb"));
    store.folder().write(QStringLiteral("样式文件/样张.fr3"), "style");
    // pdfCheck returns a check function. It refuses the database and a style file with
    // pdfTargetIsProgramFile, and accepts a new PDF beside them.
    EXPECT_EQ(panel.pdfCheck()(database).error(), style_text::pdfTargetIsProgramFile(database));
    EXPECT_EQ(panel.pdfCheck()(store.folder().file(QStringLiteral("样式文件/样张.fr3"))).error(),
              style_text::pdfTargetIsProgramFile(store.folder().file(QStringLiteral("样式文件/样张.fr3"))));
    EXPECT_TRUE(panel.pdfCheck()(store.folder().file(QStringLiteral("样张.pdf"))).ok());
}

TEST(PreviewWindow, RefusedPagesAreNotShownAndARefusedExportWritesNothing) {
    QEventLoop loop;
    auto waitPrepared = [&](report::PreviewWindow &window) {
        QObject::connect(&window, &report::PreviewWindow::prepared, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    };
    const QString tooLong = style_text::sheetTooLong(3, 150, 151);
    report::PreviewWindow refused(QStringLiteral("样张"), [&] {
        report::PreparedReport pages;
        pages.pages.resize(3, a4Page());
        pages.refusal = tooLong;
        return pages;
    });
    // The preparer returns three pages together with a refusal. The window keeps the refusal text
    // and shows none of the pages.
    waitPrepared(refused);
    EXPECT_EQ(refused.pageCount(), 0);
    EXPECT_EQ(refused.refusal(), tooLong);

    report::PreviewWindow window(QStringLiteral("样张"), [] {
        report::PreparedReport pages;
        pages.pages.resize(1, a4Page());
        return pages;
    });
    waitPrepared(window);
    ASSERT_EQ(window.pageCount(), 1);
    TempFolder folder;
    folder.write(QStringLiteral("own.ini"), "own");
    const QString target = folder.file(QStringLiteral("own.ini"));
    window.setExportCheck(
        [](const QString &file) { return Status::failure(QStringLiteral("拒绝：") + file); });
    std::optional<Status> outcome;
    QObject::connect(&window, &report::PreviewWindow::exported, [&](const Status &s) { outcome = s; });
    // The refusal is shown in a message box; close it.
    QTimer::singleShot(50, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    window.exportPdfTo(target);
    // The outcome is already set when exportPdfTo returns, so the failure is reported before the
    // call returns, and nothing is left running.
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->error(), QStringLiteral("拒绝：") + target);
    EXPECT_FALSE(window.isBusy());
    EXPECT_EQ(folder.read(QStringLiteral("own.ini")), "own");
}

// With no printer installed, 打印 says so in Chinese and offers the PDF export instead of Qt's
// print-to-file dialog.
TEST(PreviewWindow, PrintWithoutAPrinterOffersThePdfExport) {
    // The check only applies where no printer is installed.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    report::PreviewWindow window(QStringLiteral("样张"), [] {
        report::PreparedReport pages;
        pages.pages.resize(1, a4Page());
        return pages;
    });
    QEventLoop loop;
    QObject::connect(&window, &report::PreviewWindow::prepared, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    // Waits only while preparation is still running, so a window that is already prepared does not
    // sit through the 10 s timer.
    if (window.isPreparing())
        loop.exec();
    QString said;
    QStringList buttons;
    // Fires inside the modal box that printPages opens. It records the box's text and button
    // labels, then rejects it. If no box is open, `said` stays empty and the check below fails.
    QTimer::singleShot(100, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        said = box->text();
        for (const QAbstractButton *b : box->buttons())
            buttons << b->text();
        box->reject();
    });
    window.printPages();
    EXPECT_EQ(said, report::preview_text::kNoPrinter);
    EXPECT_TRUE(buttons.contains(report::preview_text::kExportPdf)) << buttons.join(u'|').toStdString();
}
