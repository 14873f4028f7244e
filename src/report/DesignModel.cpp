/*
 * Holds the report document being designed and turns each designer action into
 * ChangeAttributesCommand or PlaceNodeCommand objects on its undo stack. Objects are addressed by
 * name, and edits that touch several objects are grouped, either with beginMacro/endMacro or under
 * a parent QUndoCommand, so they undo as one step. Opening replaces the document and resets the
 * stack. Saving marks the stack clean, and the stack's clean-state changes, like the commands' own
 * notifications, emit changed.
 */
#include "report/DesignModel.h"

#include "report/DesignCommands.h"
#include "report/Fr3Reader.h"
#include "report/Fr3Writer.h"
#include "report/ObjectStyle.h"
#include "report/ReportMessages.h"

#include <QFileInfo>

#include <cmath>

namespace kodrix::report {

namespace {

// Every number written into an attribute goes through formatNumber.
QString n(double value) {
    return formatNumber(value);
}

struct KindNames {
    const char *prefix;
    const char *className;
};

// The table is indexed by the enum's value, so its rows must stay in InsertKind's declared order
// (Memo, Picture, Line, Shape).
KindNames namesOf(InsertKind kind) {
    static constexpr KindNames table[] = {{"Memo", "TfrxMemoView"},
                                          {"Picture", "TfrxPictureView"},
                                          {"Line", "TfrxLineView"},
                                          {"Shape", "TfrxShapeView"}};
    return table[static_cast<int>(kind)];
}

} // namespace

DesignModel::DesignModel(QObject *parent) : QObject(parent) {
    // Saving, or undoing back to the saved state, flips the clean state and so also emits changed,
    // letting dirty indicators follow.
    connect(&undo_, &QUndoStack::cleanChanged, this, &DesignModel::changed);
}

Document DesignModel::emptyReport() {
    Document document;
    Node &root = document.root();
    root.setAttribute(QStringLiteral("Version"), QStringLiteral("4.5"));
    root.setAttribute(QStringLiteral("ScriptLanguage"), QStringLiteral("PascalScript"));
    Node page(QStringLiteral("TfrxReportPage"));
    page.setName(QStringLiteral("Page1"));
    const std::pair<const char *, const char *> defaults[] = {
        {"Font.Charset", "1"}, {"Font.Color", "0"},   {"Font.Height", "-13"}, {"Font.Name", "Arial"},
        {"Font.Style", "0"},   {"PaperWidth", "210"}, {"PaperHeight", "297"}, {"PaperSize", "9"},
        {"LeftMargin", "10"},  {"RightMargin", "10"}, {"TopMargin", "10"},    {"BottomMargin", "10"},
    };
    for (const auto &[name, value] : defaults)
        page.setAttribute(QString::fromLatin1(name), QString::fromLatin1(value));
    root.appendChild(std::move(page));
    return document;
}

Status DesignModel::open(const QString &path) {
    path_ = path;
    if (!QFileInfo::exists(path)) {
        document_ = emptyReport();
    } else {
        auto read = readFr3File(path);
        if (!read)
            return Status::failure(read.error());
        document_ = std::move(*read);
        // A file without any page gets the empty report's Page1, so pageName and insertion always
        // have a page to work with.
        if (document_.pages().empty())
            document_.root().appendChild(emptyReport().root().children().front());
    }
    // The old history cannot apply to the new document, and marking the stack clean makes the
    // freshly opened state count as unchanged.
    undo_.clear();
    undo_.setClean();
    emit changed();
    return {};
}

Status DesignModel::save() {
    Status written = writeFr3File(document_, path_);
    // Only a successful write marks the stack clean; after a failed save isDirty stays true.
    if (written)
        undo_.setClean();
    return written;
}

QRectF DesignModel::snapped(const QRectF &rect) const {
    if (gridMm_ <= 0)
        return rect;
    // Each edge is rounded to the nearest grid line on its own. With a step of 4 px, a left of 9.7
    // becomes 8 and a right of 14.1 becomes 16, so the size can change as well.
    const double step = gridMm_ * kPixelsPerMm;
    auto onGrid = [step](double v) { return std::round(v / step) * step; };
    const QPointF topLeft(onGrid(rect.left()), onGrid(rect.top()));
    const QPointF bottomRight(onGrid(rect.right()), onGrid(rect.bottom()));
    return QRectF(topLeft, bottomRight);
}

QString DesignModel::pageName() const {
    const auto pages = document_.pages();
    return pages.empty() ? QString() : pages.front()->name();
}

QString DesignModel::uniqueName(const QString &prefix, const QStringList &taken) const {
    // Counts up from 1 and returns the first free number: with Memo1 and Memo2 taken, the result
    // is Memo3.
    for (int i = 1;; ++i) {
        const QString name = prefix + QString::number(i);
        if (!document_.find(name) && !taken.contains(name, Qt::CaseInsensitive))
            return name;
    }
}

QString DesignModel::insert(InsertKind kind, const QString &parentName, const QRectF &rect) {
    const Node *parent = document_.find(parentName);
    // An unknown parent pushes nothing and returns an empty name.
    if (!parent)
        return {};
    Node node(QString::fromLatin1(namesOf(kind).className));
    const QString name = uniqueName(QString::fromLatin1(namesOf(kind).prefix));
    node.setName(name);
    node.setAttribute(QStringLiteral("Left"), n(rect.left()));
    node.setAttribute(QStringLiteral("Top"), n(rect.top()));
    node.setAttribute(QStringLiteral("Width"), n(rect.width()));
    // A new line is always flat, whatever height was dragged.
    node.setAttribute(QStringLiteral("Height"), n(kind == InsertKind::Line ? 0 : rect.height()));
    if (kind == InsertKind::Line) {
        node.setAttribute(QStringLiteral("Diagonal"), QStringLiteral("True"));
    } else if (kind == InsertKind::Picture) {
        node.setAttribute(QStringLiteral("KeepAspectRatio"), QStringLiteral("True"));
        node.setAttribute(QStringLiteral("Stretched"), QStringLiteral("True"));
    } else if (kind == InsertKind::Memo) {
        node.setMemoText(QString());
    }
    const int index = int(parent->children().size());
    // Placed as the last child. push runs redo at once, so the node exists by the time its name is
    // returned.
    undo_.push(new PlaceNodeCommand(*this, std::move(node), parentName, index, true, kEditInsert));
    return name;
}

QString DesignModel::insertCodePicture(const QString &parentName, const QRectF &rect) {
    // The macro makes the insertion and the Description change one undo step. change can find the
    // node because insert's push has already run.
    undo_.beginMacro(kEditInsert);
    const QString name = insert(InsertKind::Picture, parentName, rect);
    if (!name.isEmpty())
        change(name, {{QStringLiteral("Description"), kCodeDescription}});
    undo_.endMacro();
    return name;
}

QString DesignModel::insertFieldMemo(const QString &parentName, const QRectF &rect,
                                     const QString &description) {
    undo_.beginMacro(kEditInsert);
    const QString name = insert(InsertKind::Memo, parentName, rect);
    // The new memo shows its description as text and takes the font of the style's first field
    // memo.
    if (!name.isEmpty())
        change(name, QList<AttributeChange>{{QStringLiteral("Description"), description},
                                            {QStringLiteral("Text"), description}} +
                         fieldFont());
    undo_.endMacro();
    return name;
}

namespace {

const Node *firstFieldMemo(const Document &document) {
    const Node *found = nullptr;
    document.walk([&found](const Node &node, const NodePath &, const Node &) {
        // walk visits every node; the !found check keeps the first match in walk order.
        if (!found && node.kind() == NodeKind::Memo &&
            !node.attribute(QStringLiteral("Description")).isEmpty())
            found = &node;
    });
    return found;
}

} // namespace

QList<AttributeChange> DesignModel::fieldFont() const {
    QList<AttributeChange> font;
    if (const Node *field = firstFieldMemo(document_))
        for (const Attribute &a : field->attributes().items())
            if (a.name.startsWith(QStringLiteral("Font.")) || a.name == QLatin1String("ParentFont"))
                font.append({a.name, a.value});
    return font;
}

// For a font 13 px high: 13 × 1.3 + 6 = 22.9, rounded up to 23. With a least of 20, the result is
// 23.
double DesignModel::fieldHeight(double least) const {
    const Node *field = firstFieldMemo(document_);
    const double pixels = field ? fontSetup(*field).pixelHeight : FontSetup().pixelHeight;
    // A line of the font with the memo's inner gaps above and below.
    return std::max(least, std::ceil(pixels * 1.3 + 6));
}

QRectF DesignModel::geometry(const QString &name) const {
    const Node *node = document_.find(name);
    if (!node)
        return {};
    // Missing attributes count as 0; an unknown name gives a null rectangle.
    return {numberAttribute(*node, QStringLiteral("Left"), 0),
            numberAttribute(*node, QStringLiteral("Top"), 0),
            numberAttribute(*node, QStringLiteral("Width"), 0),
            numberAttribute(*node, QStringLiteral("Height"), 0)};
}

void DesignModel::setGeometry(const QString &name, const QRectF &rect, bool snap, int dragId) {
    setGeometries({{name, rect}}, snap, dragId);
}

void DesignModel::setGeometries(const QList<std::pair<QString, QRectF>> &rects, bool snap, int dragId) {
    ChangeAttributesCommand::Changes all;
    for (const auto &[name, rect] : rects) {
        // Unknown names are skipped. If nothing changes at all, no command is pushed.
        const Node *node = document_.find(name);
        if (!node)
            continue;
        QRectF target = snap ? snapped(rect) : rect;
        if (node->kind() != NodeKind::Line) { // lines may be flat or run backwards; boxes may not
            target.setWidth(std::max(target.width(), 1.0));
            target.setHeight(std::max(target.height(), 1.0));
        }
        const QRectF now = geometry(name);
        QList<AttributeChange> changes;
        auto add = [&](const char *attribute, double was, double value) {
            // An attribute is written when it moves by more than 1e-6, or when it is absent even
            // though geometry() read it as 0.
            if (std::abs(was - value) > 1e-6 || !node->attributes().has(QString::fromLatin1(attribute)))
                changes.append({QString::fromLatin1(attribute), n(value)});
        };
        add("Left", now.left(), target.left());
        add("Top", now.top(), target.top());
        add("Width", now.width(), target.width());
        add("Height", now.height(), target.height());
        if (!changes.isEmpty())
            all.append({name, changes});
    }
    if (all.isEmpty())
        return;
    // Passing dragId lets consecutive calls of one drag merge into a single undo step.
    undo_.push(new ChangeAttributesCommand(*this, all, kEditMove, dragId));
}

void DesignModel::remove(const QStringList &names) {
    auto *macro = new QUndoCommand(kEditDelete);
    for (const QString &name : names) {
        const auto path = document_.findPath(name);
        // A path of length 1 is a page directly under the root, and an empty path is the root;
        // neither is removed.
        if (!path || path->size() < 2)
            continue; // pages and the root stay
        NodePath parentPath = *path;
        parentPath.removeLast();
        const Node *parent = document_.at(parentPath);
        if (parent->name().isEmpty())
            continue;
        // Each removal becomes a child of the macro, and pushing the macro runs them in order. The
        // removal finds its node by name and records its index when it runs, so earlier removals
        // do not throw off later ones.
        new PlaceNodeCommand(*this, *document_.at(*path), parent->name(), path->last(), false, kEditDelete,
                             macro);
    }
    // When nothing can be removed, no empty step lands on the stack.
    if (macro->childCount() == 0) {
        delete macro;
        return;
    }
    undo_.push(macro);
}

void DesignModel::align(const QStringList &names, Alignment how) {
    if (names.size() < 2)
        return;
    const auto parentOf = [this](const QString &name) {
        auto path = document_.findPath(name);
        return path ? path->first(path->size() - 1) : NodePath{};
    };
    const NodePath parent = parentOf(names.front());
    const QRectF first = geometry(names.front());
    undo_.beginMacro(kEditMove);
    // Each setGeometry has dragId 0, so its command's id is -1 and never merges; the macro groups
    // them instead. For Right, if the first object spans 10 to 60, a 20-wide object gets a left of
    // 40.
    for (const QString &name : names.mid(1)) {
        if (parentOf(name) != parent)
            continue; // another band: its coordinates are not comparable
        QRectF r = geometry(name);
        switch (how) {
        case Alignment::Left:
            r.moveLeft(first.left());
            break;
        case Alignment::Top:
            r.moveTop(first.top());
            break;
        case Alignment::Right:
            r.moveRight(first.right());
            break;
        case Alignment::Bottom:
            r.moveBottom(first.bottom());
            break;
        case Alignment::SameWidth:
            r.setWidth(first.width());
            break;
        case Alignment::SameHeight:
            r.setHeight(first.height());
            break;
        }
        setGeometry(name, r, false);
    }
    undo_.endMacro();
}

void DesignModel::bringToFront(const QStringList &names, bool front) {
    auto *macro = new QUndoCommand(kEditOrder);
    for (const QString &name : names) {
        const auto path = document_.findPath(name);
        if (!path || path->size() < 2)
            continue;
        const NodePath parentPath = path->first(path->size() - 1);
        const Node *parent = document_.at(parentPath);
        if (parent->name().isEmpty())
            continue;
        const Node &node = *document_.at(*path);
        // end is counted before the removal. Once one child is gone it equals the new child count,
        // so inserting at end appends: with 4 children, moving index 1 removes it and reinserts it
        // at 3, the last place.
        const int end = int(parent->children().size()) - 1;
        new PlaceNodeCommand(*this, node, parent->name(), path->last(), false, kEditOrder, macro);
        // Undo runs the pair backwards: the insertion's undo takes the node out by name, and the
        // removal's undo puts it back at its recorded index.
        new PlaceNodeCommand(*this, node, parent->name(), front ? end : 0, true, kEditOrder, macro);
    }
    if (macro->childCount() == 0) {
        delete macro;
        return;
    }
    undo_.push(macro);
}

QStringList DesignModel::insertCopies(const QString &parentName, std::vector<Node> nodes, QPointF offset) {
    const Node *parent = document_.find(parentName);
    if (!parent || nodes.empty())
        return {};
    QStringList names;
    auto *macro = new QUndoCommand(kEditInsert);
    int index = int(parent->children().size());
    for (Node &node : nodes) {
        QString prefix = node.className();
        // A class name "TfrxMemoView" gives the prefix "Memo".
        if (prefix.startsWith(QLatin1String("Tfrx")))
            prefix = prefix.mid(4);
        if (prefix.endsWith(QLatin1String("View")))
            prefix.chop(4);
        // A name no object has and no earlier copy of this paste took.
        const QString name = uniqueName(prefix, names);
        node.setName(name);
        node.setAttribute(QStringLiteral("Left"),
                          n(numberAttribute(node, QStringLiteral("Left"), 0) + offset.x()));
        node.setAttribute(QStringLiteral("Top"),
                          n(numberAttribute(node, QStringLiteral("Top"), 0) + offset.y()));
        node.children().clear(); // nested objects would bring their names twice
        // index increments, so the copies keep their order at the end of the parent's children.
        new PlaceNodeCommand(*this, node, parentName, index++, true, kEditInsert, macro);
        names.append(name);
    }
    undo_.push(macro);
    return names;
}

void DesignModel::change(const QString &name, const QList<AttributeChange> &changes) {
    const Node *node = document_.find(name);
    if (!node)
        return;
    // Only what really changes: leaving a field untouched must not mark the style as changed.
    QList<AttributeChange> real;
    for (const auto &change : changes) {
        const bool has = node->attributes().has(change.first);
        // A value is kept when the attribute is absent or differs; a removal is kept only when the
        // attribute exists. Setting Text to the text it already has is dropped.
        if (change.second ? !has || node->attribute(change.first) != *change.second : has)
            real.append(change);
    }
    if (real.isEmpty())
        return;
    undo_.push(new ChangeAttributesCommand(*this, {{name, real}}, kEditProperty));
}

void DesignModel::setMemoText(const QString &name, const QString &text) {
    const Node *node = document_.find(name);
    // Identical text pushes nothing.
    if (!node || node->memoText() == text)
        return;
    // Written as "Text"; the older forms go so that the file keeps one text.
    change(name, {{QStringLiteral("Text"), text},
                  {QStringLiteral("Memo.UTF8"), std::nullopt},
                  {QStringLiteral("Memo.Text"), std::nullopt}});
}

} // namespace kodrix::report
