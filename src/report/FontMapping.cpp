/*
 * Turns a style's font setup into a QFont whose family list falls back to substitutes. familiesFor
 * maps a trimmed, lower-cased Windows or Chinese font name through a table built once to Latin or
 * CJK lists, and every result ends with the CJK sans families. mappedFont caches those lists per
 * family name behind a mutex, copies the list out, and fills in size and style outside the lock.
 */
#include "report/FontMapping.h"

#include <QHash>
#include <QMutex>

namespace kodrix::report {

namespace {

const QStringList &cjkSans() {
    static const QStringList families = {
        QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("Source Han Sans SC"), QStringLiteral("Droid Sans Fallback")};
    return families;
}

const QStringList &cjkSerif() {
    // The serif list ends with two sans families so serif Chinese names still reach a common face.
    static const QStringList families = {
        QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"),
        QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")};
    return families;
}

// Windows font names as styles use them, to the families that stand for them here.
QStringList familiesFor(const QString &name) {
    static const QHash<QString, QStringList> table = [] {
        const QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                  QStringLiteral("DejaVu Sans")};
        const QStringList serif = {QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman"),
                                   QStringLiteral("DejaVu Serif")};
        const QStringList mono = {QStringLiteral("Liberation Mono"), QStringLiteral("Courier New"),
                                  QStringLiteral("DejaVu Sans Mono")};
        QHash<QString, QStringList> t;
        for (const char *n :
             {"arial", "tahoma", "verdana", "ms sans serif", "microsoft sans serif", "segoe ui", "calibri"})
            t.insert(QString::fromLatin1(n), sans);
        for (const char *n : {"times new roman", "times", "georgia", "ms serif"})
            t.insert(QString::fromLatin1(n), serif);
        for (const char *n : {"courier new", "courier", "consolas", "lucida console"})
            t.insert(QString::fromLatin1(n), mono);
        for (const QString &n :
             {QStringLiteral("宋体"), QStringLiteral("新宋体"), QStringLiteral("simsun"),
              QStringLiteral("nsimsun"), QStringLiteral("仿宋"), QStringLiteral("仿宋_gb2312"),
              QStringLiteral("楷体"), QStringLiteral("楷体_gb2312"), QStringLiteral("fangsong"),
              QStringLiteral("kaiti")})
            t.insert(n, cjkSerif());
        for (const QString &n :
             {QStringLiteral("黑体"), QStringLiteral("simhei"), QStringLiteral("微软雅黑"),
              QStringLiteral("microsoft yahei"), QStringLiteral("幼圆"), QStringLiteral("隶书")})
            t.insert(n, cjkSans());
        return t;
    }();
    // Lower-casing only affects Latin names; the Chinese keys match as written.
    QStringList families = table.value(name.trimmed().toLower());
    // An unknown name stays first, so a face of that name is still chosen before the fallbacks.
    if (families.isEmpty())
        families = {name.trimmed(), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    // Whatever the Latin face, Chinese characters must find glyphs.
    for (const QString &f : cjkSans())
        if (!families.contains(f))
            families.append(f);
    // Example: "Arial" gives Liberation Sans, Arial, DejaVu Sans, then all four CJK sans families;
    // a cjkSerif result already holds two of them and gains the other two.
    return families;
}

} // namespace

QFont mappedFont(const FontSetup &setup) {
    static QMutex mutex;
    static QHash<QString, QStringList> cache;
    QStringList families;
    {
        QMutexLocker lock(&mutex);
        // The key is the raw family string, so "Arial" and "arial " are cached separately with
        // equal lists.
        auto it = cache.find(setup.family);
        if (it == cache.end() && cache.size() > 256) {
            cache.clear(); // a file naming endless fonts must not grow this without end
            // Clearing invalidates iterators, so `it` is reset before the insert below.
            it = cache.end();
        }
        if (it == cache.end())
            it = cache.insert(setup.family, familiesFor(setup.family));
        families = *it;
    }
    QFont font;
    font.setFamilies(families);
    // Rounds to whole pixels with a minimum of 1: 0.4 rounds to 0 and becomes 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(setup.pixelHeight))));
    font.setBold(setup.bold);
    font.setItalic(setup.italic);
    font.setUnderline(setup.underline);
    font.setStrikeOut(setup.strikeOut);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace kodrix::report
