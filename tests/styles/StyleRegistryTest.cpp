// The style registry on a fresh database and a temporary program folder.
#include "styles/StyleRegistry.h"
#include "store/StoreFixture.h"
#include "styles/StyleLocate.h"
#include "styles/StyleMessages.h"
#include "styles/StyleTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;

namespace {

// kType names both the template file kType.fr3 in the program folder and the type passed to add.
const QString kType = QStringLiteral("电话样式");
// The smallest template with a Page1 page. add must copy these bytes unchanged.
const QByteArray kTemplate = "<TfrxReport><TfrxReportPage Name=\"Page1\"/></TfrxReport>";
// Two times on the same day, so the list order depends only on the time of day.
const QDateTime kMorning(QDate(2026, 3, 4), QTime(8, 0, 0));
const QDateTime kNoon(QDate(2026, 3, 4), QTime(12, 30, 0));

// Each test gets a fresh store. The template sits in the program folder's root and an empty style
// folder lies beside it. The registry works over the store's database and that folder.
class StyleRegistryTest : public ::testing::Test {
  protected:
    // The template lies one level above the style files, which is what the ../电话样式 name in
    // NamesAreNeverPaths would reach.
    void SetUp() override {
        store.folder().write(kType + QStringLiteral(".fr3"), kTemplate);
        QDir().mkpath(store.folder().file(QStringLiteral("样式文件")));
    }
    // Where a style of the given name is expected: inside the style folder, named after the style
    // with the .fr3 extension.
    QString styleFile(const QString &name) {
        return store.folder().file(QStringLiteral("样式文件/") + name + QStringLiteral(".fr3"));
    }
    // A failed list records a failure and returns an empty list, so later comparisons fail rather
    // than dereference an error.
    QList<StyleRow> rows() {
        auto listed = registry.list();
        EXPECT_TRUE(listed.ok()) << listed.error().toStdString();
        return listed.ok() ? *listed : QList<StyleRow>();
    }

    // store is declared before registry, so it is constructed first, as the registry's initializer
    // needs store.db() and the folder.
    StoreFixture store;
    StyleRegistry registry{store.db(), ProgramFolder(store.folder().path())};
};

} // namespace

// add returns the new file's path and fills it with the template bytes. list orders rows newest
// first and shows times as text to the second.
TEST_F(StyleRegistryTest, AddCopiesTheTemplateAndListsNewestFirst) {
    // A quote in a name is stored like any other character.
    for (const auto &[name, time] :
         {std::pair{QStringLiteral("O'Brien 名片"), kMorning}, std::pair{QStringLiteral("标签"), kNoon}}) {
        auto added = registry.add(name, kType, time);
        ASSERT_TRUE(added.ok()) << added.error().toStdString();
        EXPECT_EQ(*added, styleFile(name));
        QFile copy(*added);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), kTemplate);
    }
    const QList<StyleRow> expected = {
        {QStringLiteral("标签"), QStringLiteral("2026-03-04 12:30:00")},
        {QStringLiteral("O'Brien 名片"), QStringLiteral("2026-03-04 08:00:00")}};
    EXPECT_EQ(rows(), expected);

    // Designing the older one brings it to the top.
    ASSERT_TRUE(registry.touch(QStringLiteral("O'Brien 名片"), kNoon.addSecs(1)).ok());
    // touch with a later time makes that row the newest, so it moves to the top.
    EXPECT_EQ(rows().first().name, QStringLiteral("O'Brien 名片"));
}

// listed has a row but no file, and unlisted has a file but no row. Both are refused as existing,
// so add checks both the table and the style folder. No refusal may change the files or the rows.
TEST_F(StyleRegistryTest, AddRefusesWithoutTouchingAnything) {
    ASSERT_TRUE(registry.add(QStringLiteral("listed"), kType, kMorning).ok());
    const QByteArray mine = "my own design";
    store.folder().write(QStringLiteral("样式文件/unlisted.fr3"), mine);
    ASSERT_TRUE(QFile::remove(styleFile(QStringLiteral("listed"))));

    struct Case {
        QString name, type, message;
    };
    // A known type whose template file is absent gets templateMissing. A type that is not known at
    // all gets unknownStyleType instead.
    const QList<Case> cases = {
        {QStringLiteral("unlisted"), kType, style_text::styleExists(QStringLiteral("unlisted"))},
        {QStringLiteral("listed"), kType, style_text::styleExists(QStringLiteral("listed"))},
        {QStringLiteral("new"), QStringLiteral("WIFI样式"),
         style_text::templateMissing(QStringLiteral("WIFI样式"))},
        {QStringLiteral("new"), QStringLiteral("条码样式"),
         style_text::unknownStyleType(QStringLiteral("条码样式"))},
        {QStringLiteral("../escape"), kType, style_text::badStyleName(QStringLiteral("../escape"))},
        {QStringLiteral("a\\b"), kType, style_text::badStyleName(QStringLiteral("a\\b"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        auto added = registry.add(c.name, c.type, kNoon);
        ASSERT_FALSE(added.ok());
        EXPECT_EQ(added.error(), c.message);
    }
    // The hand-made file keeps its bytes, and the ../escape name created nothing outside the style
    // folder.
    EXPECT_EQ(store.folder().read(QStringLiteral("样式文件/unlisted.fr3")), mine);
    EXPECT_FALSE(QFileInfo::exists(store.folder().file(QStringLiteral("escape.fr3"))));
    EXPECT_EQ(rows(), (QList<StyleRow>{{QStringLiteral("listed"), QStringLiteral("2026-03-04 08:00:00")}}));
}

// Names that could point outside the style folder, hide a file, or carry control characters are
// refused by add, by rename on either side, and by remove, touch and styleFile. This holds even
// when the table already lists a row of that name.
TEST_F(StyleRegistryTest, NamesAreNeverPaths) {
    ASSERT_TRUE(registry.add(QStringLiteral("mine"), kType, kMorning).ok());
    const QByteArray unlisted = "a file nobody listed";
    store.folder().write(QStringLiteral("样式文件/unlisted.fr3"), unlisted);
    store.folder().write(QStringLiteral("样式文件/.hidden.fr3"), unlisted);

    struct Case {
        QString name;
        QString shown; // the name as the message shows it
    };
    // The shown form writes a control character as a backslash, x and two hex digits, so the
    // newline in a\nb appears as a\x0ab.
    const QList<Case> cases = {
        {QStringLiteral("../电话样式"), QStringLiteral("../电话样式")}, // the template beside the folder
        {QStringLiteral("../../x"), QStringLiteral("../../x")},
        {QStringLiteral(".."), QStringLiteral("..")},
        {QStringLiteral("."), QStringLiteral(".")},
        {QStringLiteral(".hidden"), QStringLiteral(".hidden")},
        {QStringLiteral("a..b"), QStringLiteral("a..b")},
        {QStringLiteral("a/b"), QStringLiteral("a/b")},
        {QStringLiteral("a\\b"), QStringLiteral("a\\b")},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("a\\x00b")},
        {QStringLiteral("a\nb"), QStringLiteral("a\\x0ab")},
        {QStringLiteral("a\x7f"), QStringLiteral("a\\x7f")},
        {QString(), QString()},
    };
    // Rows as a crafted database could hold them: being listed does not make a path a name.
    for (const Case &c : cases)
        ASSERT_TRUE(store.db().ExecSql(QStringLiteral("insert into style values(?, '2026-01-01 00:00:00')"),
                                       {c.name}));
    // The snapshot is taken after the crafted rows go in, so the end check asks that no call
    // changed the table.
    const QList<StyleRow> before = rows();
    const QByteArray templateBytes = store.folder().read(kType + QStringLiteral(".fr3"));

    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        // The empty name has a message of its own. Every other case gets badStyleName with its
        // shown form.
        const QString refusal =
            c.name.isEmpty() ? style_text::kEmptyStyleName : style_text::badStyleName(c.shown);
        auto added = registry.add(c.name, kType, kNoon);
        EXPECT_EQ(added.ok() ? QString() : added.error(), refusal);
        EXPECT_EQ(registry.rename(c.name, QStringLiteral("stolen")).error(), refusal);
        EXPECT_EQ(registry.rename(QStringLiteral("mine"), c.name).error(), refusal);
        EXPECT_EQ(registry.remove(c.name).error(), refusal);
        EXPECT_EQ(registry.touch(c.name, kNoon).error(), refusal);
        auto file = registry.styleFile(c.name);
        EXPECT_EQ(file.ok() ? QString() : file.error(), refusal);
    }
    // A plain name that the table does not list is not acted on either.
    EXPECT_EQ(registry.remove(QStringLiteral("unlisted")).error(),
              style_text::noSuchStyle(QStringLiteral("unlisted")));
    EXPECT_EQ(registry.rename(QStringLiteral("unlisted"), QStringLiteral("stolen")).error(),
              style_text::noSuchStyle(QStringLiteral("unlisted")));

    EXPECT_EQ(rows(), before);
    EXPECT_EQ(store.folder().read(kType + QStringLiteral(".fr3")), templateBytes);
    EXPECT_EQ(store.folder().read(QStringLiteral("样式文件/unlisted.fr3")), unlisted);
    EXPECT_EQ(store.folder().read(QStringLiteral("样式文件/.hidden.fr3")), unlisted);
    EXPECT_TRUE(QFileInfo::exists(styleFile(QStringLiteral("mine"))));
    EXPECT_FALSE(QFileInfo::exists(styleFile(QStringLiteral("stolen"))));
    // The style folder should hold exactly mine, unlisted and .hidden. QDir::Hidden is needed for
    // .hidden to be counted, and any file a refused call created would raise the count.
    EXPECT_EQ(
        QDir(store.folder().file(QStringLiteral("样式文件"))).entryList(QDir::Files | QDir::Hidden).size(),
        3);
}

// A rename must move both the file and the row, or leave both as they were.
TEST_F(StyleRegistryTest, RenameMovesFileAndRowOrNeither) {
    ASSERT_TRUE(registry.add(QStringLiteral("a"), kType, kMorning).ok());
    ASSERT_TRUE(registry.add(QStringLiteral("b"), kType, kNoon).ok());

    ASSERT_TRUE(registry.rename(QStringLiteral("a"), QStringLiteral("it's c")).ok());
    EXPECT_FALSE(QFileInfo::exists(styleFile(QStringLiteral("a"))));
    EXPECT_TRUE(QFileInfo::exists(styleFile(QStringLiteral("it's c"))));
    // The renamed row keeps its original time, so it stays last in the list.
    EXPECT_EQ(rows().last(), (StyleRow{QStringLiteral("it's c"), QStringLiteral("2026-03-04 08:00:00")}));

    struct Case {
        QString from, to, message;
    };
    // A name with no row gets noSuchStyle. A name with a row but no file, or a target whose file
    // exists, gets kRenameFailed.
    const QList<Case> failures = {
        {QStringLiteral("b"), QStringLiteral("it's c"), style_text::kRenameFailed}, // target exists
        {QStringLiteral("gone"), QStringLiteral("d"), style_text::kRenameFailed},   // listed, file missing
        {QStringLiteral("never"), QStringLiteral("d"), style_text::noSuchStyle(QStringLiteral("never"))},
        {QStringLiteral("b"), QStringLiteral("x/y"), style_text::badStyleName(QStringLiteral("x/y"))},
    };
    // The gone row is inserted directly, so it has no file behind it.
    ASSERT_TRUE(
        store.db().ExecSql(QStringLiteral("insert into style values('gone', '2026-01-01 00:00:00')")));
    // The snapshot includes the gone row, so the failures must leave it in place too.
    const QList<StyleRow> before = rows();
    for (const Case &c : failures) {
        SCOPED_TRACE(c.to.toStdString());
        const Status renamed = registry.rename(c.from, c.to);
        ASSERT_FALSE(renamed.ok());
        EXPECT_EQ(renamed.error(), c.message);
    }
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(QFileInfo::exists(styleFile(QStringLiteral("b"))));

    // A row without its file (removed by hand) still blocks its name.
    ASSERT_TRUE(QFile::remove(styleFile(QStringLiteral("it's c"))));
    // The target now has a row but no file, and the rename is still refused, leaving b's file
    // where it was.
    EXPECT_EQ(registry.rename(QStringLiteral("b"), QStringLiteral("it's c")).error(),
              style_text::kRenameFailed);
    EXPECT_TRUE(QFileInfo::exists(styleFile(QStringLiteral("b"))));
}

// keep stays. drop loses its file and row. gone has a row whose file was deleted by hand, and
// removing it succeeds.
TEST_F(StyleRegistryTest, RemoveDeletesFileAndRow) {
    ASSERT_TRUE(registry.add(QStringLiteral("keep"), kType, kMorning).ok());
    ASSERT_TRUE(registry.add(QStringLiteral("drop"), kType, kMorning).ok());
    ASSERT_TRUE(registry.add(QStringLiteral("gone"), kType, kMorning).ok());
    ASSERT_TRUE(QFile::remove(styleFile(QStringLiteral("gone"))));

    EXPECT_TRUE(registry.remove(QStringLiteral("drop")).ok());
    EXPECT_FALSE(QFileInfo::exists(styleFile(QStringLiteral("drop"))));
    // A style whose file is already gone loses its row without a message.
    EXPECT_TRUE(registry.remove(QStringLiteral("gone")).ok());
    EXPECT_EQ(registry.remove(QStringLiteral("never")).error(),
              style_text::noSuchStyle(QStringLiteral("never")));
    EXPECT_EQ(rows(), (QList<StyleRow>{{QStringLiteral("keep"), QStringLiteral("2026-03-04 08:00:00")}}));

    // A file that cannot be deleted (here a folder in its place) keeps its row.
    ASSERT_TRUE(QDir().mkpath(styleFile(QStringLiteral("stuck")) + QStringLiteral("/inside")));
    ASSERT_TRUE(
        store.db().ExecSql(QStringLiteral("insert into style values('stuck', '2026-01-01 00:00:00')")));
    EXPECT_EQ(registry.remove(QStringLiteral("stuck")).error(), style_text::kDeleteFailed);
    // keep and stuck are the two rows left.
    EXPECT_EQ(rows().size(), 2);
}

// locateStyle takes the rows, a column, a key and the current index, and returns the index of a
// matching row or the current index. Candidates are taken in ascending order of the column, with
// letter case counting, not in list order. For ab that order is Abe, abc, abd, xab, and the first
// hit is abc at index 2, while A reaches Abe at 3. For a date key the earlier of the two rows on
// that day wins.
TEST(StyleLocate, MovesToTheFirstMatchInColumnOrderOrStays) {
    // Newest first, as the list shows them.
    const QList<StyleRow> rows = {
        {QStringLiteral("xab"), QStringLiteral("2026-05-02 10:00:00")},
        {QStringLiteral("abd"), QStringLiteral("2026-05-01 18:20:00")},
        {QStringLiteral("abc"), QStringLiteral("2026-05-01 09:15:30")},
        {QStringLiteral("Abe"), QStringLiteral("2026-04-30 23:59:59")},
    };
    struct Case {
        StyleColumn column;
        QString key;
        int expected;
    };
    const QList<Case> cases = {
        {StyleColumn::Name, QStringLiteral("ab"), 2},
        {StyleColumn::Name, QStringLiteral("abd"), 1},
        {StyleColumn::Name, QStringLiteral("A"), 3},
        {StyleColumn::Name, QStringLiteral("zz"), 0}, // stays
        {StyleColumn::Name, QString(), 0},            // no empty name: stays
        {StyleColumn::LastTime, styleDateKey(QDate(2026, 5, 1)), 2},
        {StyleColumn::LastTime, styleDateTimeKey(QDate(2026, 5, 1), QTime(18, 20, 45)), 1},
        {StyleColumn::LastTime, styleDateKey(QDate(2026, 6, 1)), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(locateStyle(rows, c.column, c.key, 0), c.expected);
    }
    // The empty key finds a row whose name is itself empty, though it found nothing among the
    // named rows above. With no rows at all, the current index -1 comes back.
    EXPECT_EQ(
        locateStyle({{QString(), QStringLiteral("2026-01-01 00:00:00")}}, StyleColumn::Name, QString(), -1),
        0);
    EXPECT_EQ(locateStyle({}, StyleColumn::Name, QStringLiteral("a"), -1), -1);
}
