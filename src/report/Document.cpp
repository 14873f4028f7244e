/*
 * Holds a style file as a tree of Node values and edits it through index paths. Attributes is a
 * plain list searched linearly, so file order survives; Node derives its kind and band kind from
 * its class name through static tables. Document turns paths into nodes with at, and walkNodes
 * gives the preorder walk behind findPath and walk. Each edit returns the new path of what it
 * touched, since inserting, erasing or moving children shifts later sibling indexes and earlier
 * pointers or paths may then point elsewhere or nowhere.
 */
#include "report/Document.h"

#include "report/ObjectStyle.h"

#include <QHash>

#include <algorithm>

namespace kodrix::report {

bool Attributes::has(const QString &name) const {
    for (const Attribute &a : items_)
        if (a.name == name)
            return true;
    return false;
}

// Returns the first match only; `fallback` is used when the name is absent, not when its value is
// empty.
QString Attributes::value(const QString &name, const QString &fallback) const {
    for (const Attribute &a : items_)
        if (a.name == name)
            return a.value;
    return fallback;
}

void Attributes::set(const QString &name, const QString &value) {
    // With duplicate names only the first is replaced, while remove drops every duplicate.
    for (Attribute &a : items_)
        if (a.name == name) {
            a.value = value;
            return;
        }
    items_.append({name, value});
}

void Attributes::remove(const QString &name) {
    items_.removeIf([&](const Attribute &a) { return a.name == name; });
}

namespace {

// Lookup is exact and case-sensitive; a class name missing from this table is not a band.
const QHash<QString, BandKind> &bandClasses() {
    static const QHash<QString, BandKind> classes = {
        {QStringLiteral("TfrxReportTitle"), BandKind::ReportTitle},
        {QStringLiteral("TfrxReportSummary"), BandKind::ReportSummary},
        {QStringLiteral("TfrxPageHeader"), BandKind::PageHeader},
        {QStringLiteral("TfrxPageFooter"), BandKind::PageFooter},
        {QStringLiteral("TfrxColumnHeader"), BandKind::ColumnHeader},
        {QStringLiteral("TfrxColumnFooter"), BandKind::ColumnFooter},
        {QStringLiteral("TfrxHeader"), BandKind::Header},
        {QStringLiteral("TfrxFooter"), BandKind::Footer},
        {QStringLiteral("TfrxMasterData"), BandKind::MasterData},
        {QStringLiteral("TfrxDetailData"), BandKind::DetailData},
        {QStringLiteral("TfrxSubdetailData"), BandKind::SubdetailData},
        {QStringLiteral("TfrxGroupHeader"), BandKind::GroupHeader},
        {QStringLiteral("TfrxGroupFooter"), BandKind::GroupFooter},
        {QStringLiteral("TfrxChild"), BandKind::Child},
        {QStringLiteral("TfrxOverlay"), BandKind::Overlay},
    };
    return classes;
}

// Visits each child before descending into it, so parents come before their subtrees. Returning
// true from `visit` stops the whole walk with `path` still holding the stopping node's path, which
// is why findPath copies it inside the callback; `node` is passed as the parent.
template <typename NodeT, typename Visit> bool walkNodes(NodeT &node, NodePath &path, const Visit &visit) {
    auto &children = node.children();
    for (int i = 0; i < static_cast<int>(children.size()); ++i) {
        path.append(i);
        if (visit(children[static_cast<size_t>(i)], path, node))
            return true;
        if (walkNodes(children[static_cast<size_t>(i)], path, visit))
            return true;
        path.removeLast();
    }
    return false;
}

} // namespace

BandKind Node::bandKind() const {
    return bandClasses().value(className_, BandKind::None);
}

NodeKind Node::kind() const {
    static const QHash<QString, NodeKind> kinds = {
        {QStringLiteral("TfrxReport"), NodeKind::Report},
        {QStringLiteral("TfrxReportPage"), NodeKind::Page},
        {QStringLiteral("TfrxDataPage"), NodeKind::DataPage},
        {QStringLiteral("TfrxMemoView"), NodeKind::Memo},
        {QStringLiteral("TfrxPictureView"), NodeKind::Picture},
        {QStringLiteral("TfrxLineView"), NodeKind::Line},
        {QStringLiteral("TfrxShapeView"), NodeKind::Shape},
    };
    // The band check runs first, so any band class yields Band; classes in neither table are
    // Other.
    if (isBand())
        return NodeKind::Band;
    return kinds.value(className_, NodeKind::Other);
}

Node &Node::appendChild(Node child) {
    children_.push_back(std::move(child));
    return children_.back();
}

QString Node::memoText() const {
    // The first key present wins even if its value is empty: "Text" is preferred over "Memo.UTF8",
    // then "Memo.Text".
    for (const char *key : {"Text", "Memo.UTF8", "Memo.Text"}) {
        const QString name = QString::fromLatin1(key);
        if (attributes_.has(name))
            return attributes_.value(name);
    }
    return {};
}

void Node::setMemoText(const QString &text) {
    // Dropping the older keys keeps memoText from returning a stale value if "Text" is later
    // removed.
    attributes_.remove(QStringLiteral("Memo.UTF8"));
    attributes_.remove(QStringLiteral("Memo.Text"));
    attributes_.set(QStringLiteral("Text"), text);
}

// Only direct children of the root count; the pointers stay valid until the root's children vector
// changes.
std::vector<const Node *> Document::pages() const {
    std::vector<const Node *> result;
    for (const Node &child : root_.children())
        if (child.kind() == NodeKind::Page)
            result.push_back(&child);
    return result;
}

std::optional<NodePath> Document::findPath(const QString &name) const {
    std::optional<NodePath> found;
    NodePath path;
    walkNodes(root_, path, [&](const Node &node, const NodePath &p, const Node &) {
        // Matches ignore case and the first node in preorder wins, so a later duplicate name is
        // never found.
        if (node.name().compare(name, Qt::CaseInsensitive) == 0) {
            found = p;
            return true;
        }
        return false;
    });
    return found;
}

const Node *Document::find(const QString &name) const {
    const std::optional<NodePath> path = findPath(name);
    return path ? at(*path) : nullptr;
}

Node *Document::find(const QString &name) {
    const std::optional<NodePath> path = findPath(name);
    return path ? at(*path) : nullptr;
}

const Node *Document::at(const NodePath &path) const {
    return const_cast<Document *>(this)->at(path);
}

Node *Document::at(const NodePath &path) {
    Node *node = &root_;
    // An empty path is the root itself; any index outside its node's children makes the result
    // null.
    for (int index : path) {
        if (index < 0 || index >= static_cast<int>(node->children().size()))
            return nullptr;
        node = &node->children()[static_cast<size_t>(index)];
    }
    return node;
}

void Document::walk(const std::function<void(const Node &, const NodePath &, const Node &)> &visit) const {
    NodePath path;
    walkNodes(root_, path, [&](const Node &node, const NodePath &p, const Node &parent) {
        visit(node, p, parent);
        return false;
    });
}

std::optional<NodePath> Document::createBand(const NodePath &page, const QString &bandClass,
                                             const QString &name, double top, double height) {
    Node *pageNode = at(page);
    // Only a page node is accepted; bandClass is stored as given.
    if (!pageNode || pageNode->kind() != NodeKind::Page)
        return std::nullopt;
    Node band(bandClass);
    band.setName(name);
    band.setAttribute(QStringLiteral("Height"), formatNumber(height));
    band.setAttribute(QStringLiteral("Left"), QStringLiteral("0"));
    band.setAttribute(QStringLiteral("Top"), formatNumber(top));
    band.setAttribute(QStringLiteral("Width"), formatNumber(pageSetup(*pageNode).printablePixels().width()));
    pageNode->appendChild(std::move(band));
    NodePath path = page;
    path.append(static_cast<int>(pageNode->children().size()) - 1);
    return path;
}

std::optional<NodePath> Document::createMemo(const NodePath &parent, const QString &name, bool first) {
    Node *parentNode = at(parent);
    if (!parentNode)
        return std::nullopt;
    Node memo(QStringLiteral("TfrxMemoView"));
    memo.setName(name);
    for (const char *key : {"Left", "Top", "Width", "Height"})
        memo.setAttribute(QString::fromLatin1(key), QStringLiteral("0"));
    memo.setMemoText(QString());
    auto &children = parentNode->children();
    NodePath path = parent;
    if (first) {
        // Inserting at the front shifts every existing sibling's index up by one, so older paths
        // into this parent become stale.
        children.insert(children.begin(), std::move(memo));
        path.append(0);
    } else {
        children.push_back(std::move(memo));
        path.append(static_cast<int>(children.size()) - 1);
    }
    return path;
}

std::optional<NodePath> Document::moveNode(const NodePath &from, const NodePath &newParent) {
    // The root, an empty path, cannot be moved, and both paths must resolve before anything
    // changes.
    if (from.isEmpty() || !at(from) || !at(newParent))
        return std::nullopt;
    // The prefix check rejects moving a node into itself or any of its descendants.
    if (newParent.size() >= from.size() && newParent.mid(0, from.size()) == from)
        return std::nullopt; // into itself
    // The node is moved out before its slot is erased; the moved-from element is then removed by
    // the erase.
    Node moved = std::move(*at(from));
    NodePath parentOfFrom = from.mid(0, from.size() - 1);
    auto &oldSiblings = at(parentOfFrom)->children();
    const int index = from.last();
    oldSiblings.erase(oldSiblings.begin() + index);
    // Removing the node shifts the later siblings of every ancestor path that passed through it.
    NodePath target = newParent;
    // Example: from [0,2] into [0,5,1]: erasing index 2 of [0]'s children makes [0,5] become
    // [0,4], so the target becomes [0,4,1]; a target through an earlier sibling or the same parent
    // is unchanged.
    if (target.size() > parentOfFrom.size() && target.mid(0, parentOfFrom.size()) == parentOfFrom &&
        target[parentOfFrom.size()] > index)
        --target[parentOfFrom.size()];
    Node *parent = at(target);
    parent->appendChild(std::move(moved));
    target.append(static_cast<int>(parent->children().size()) - 1);
    return target;
}

namespace {

// Takes out of `node`'s subtree, in document order, every node `take` answers true for (with
// its own children).
void takeOffPath(Node &node, const std::function<bool(const Node &)> &take, std::vector<Node> &taken) {
    auto &children = node.children();
    // Skips rebuilding the children when none would be taken and none has children to search,
    // which leaves leaf levels untouched.
    if (std::none_of(children.begin(), children.end(),
                     [&](const Node &child) { return take(child) || !child.children().empty(); }))
        return;
    std::vector<Node> kept;
    kept.reserve(children.size());
    for (Node &child : children) {
        // A taken node leaves with its subtree, so its descendants are not tested.
        if (take(child)) {
            taken.push_back(std::move(child));
            continue;
        }
        takeOffPath(child, take, taken);
        kept.push_back(std::move(child));
    }
    children = std::move(kept);
}

// Takes out of `node`'s subtree, in document order, every node `take` answers true for, except
// the nodes on the path to the target (`toTarget` from `depth` on) and the target's subtree.
// `newPath` gets the target's path once the taken nodes are gone. One pass over the tree.
void takeOut(Node &node, const NodePath &toTarget, qsizetype depth,
             const std::function<bool(const Node &)> &take, std::vector<Node> &taken, NodePath &newPath) {
    std::vector<Node> kept;
    kept.reserve(node.children().size());
    // toTarget must be valid from depth on; collectInto checks the path before the first call.
    const int onPath = toTarget[depth];
    for (int i = 0; i < static_cast<int>(node.children().size()); ++i) {
        Node &child = node.children()[static_cast<size_t>(i)];
        if (i == onPath) {
            // The on-path child's new index is its count among kept siblings; example: target [3]
            // with siblings 0 and 2 taken becomes [1].
            newPath.append(static_cast<int>(kept.size()));
            // At the last level this child is the target and its subtree is not searched, so nodes
            // already inside it stay put; the on-path child itself is never taken even when `take`
            // accepts it.
            if (depth + 1 < toTarget.size())
                takeOut(child, toTarget, depth + 1, take, taken, newPath);
        } else if (take(child)) {
            taken.push_back(std::move(child));
            continue;
        } else {
            takeOffPath(child, take, taken);
        }
        kept.push_back(std::move(child));
    }
    node.children() = std::move(kept);
}

} // namespace

std::optional<int> Document::collectInto(const NodePath &target,
                                         const std::function<bool(const Node &)> &take) {
    if (!at(target))
        return std::nullopt;
    if (target.isEmpty())
        return 0; // everything is inside the root already
    std::vector<Node> taken;
    NodePath newPath;
    takeOut(root_, target, 0, take, taken, newPath);
    // newPath, not target, is valid here because takeOut removed earlier siblings along the way;
    // taken nodes follow the target's existing children in document order.
    Node *into = at(newPath);
    for (Node &node : taken)
        into->appendChild(std::move(node));
    return static_cast<int>(taken.size());
}

} // namespace kodrix::report
