#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace kodrix::report {

// A style document is a tree of nodes, one per XML element of the style file. Every node keeps
// its class name (the element name, e.g. "TfrxMemoView") and all its attributes as decoded text,
// in the order they were read, so that whatever this program does not understand is written back
// unchanged. Typed reading of the attributes this program draws is in ObjectStyle.h.

struct Attribute {
    QString name;
    QString value;
    bool operator==(const Attribute &) const = default;
};

// Attributes in file order; names compare exactly (the format is case-sensitive).
class Attributes {
  public:
    bool has(const QString &name) const;
    QString value(const QString &name, const QString &fallback = {}) const;
    // Replaces the value in place, or appends a new attribute at the end.
    void set(const QString &name, const QString &value);
    void remove(const QString &name);
    const QList<Attribute> &items() const { return items_; }
    bool operator==(const Attributes &) const = default;

  private:
    QList<Attribute> items_;
};

enum class NodeKind {
    Report,   // TfrxReport, the root
    Page,     // TfrxReportPage
    DataPage, // TfrxDataPage (data sets, kept as read)
    Band,     // any band class, see BandKind
    Memo,     // TfrxMemoView
    Picture,  // TfrxPictureView
    Line,     // TfrxLineView
    Shape,    // TfrxShapeView
    Other,    // anything else: kept, and drawn as a thin framed box when it has a size
};

enum class BandKind {
    None, // not a band
    ReportTitle,
    ReportSummary,
    PageHeader,
    PageFooter,
    ColumnHeader,
    ColumnFooter,
    Header,
    Footer,
    MasterData,
    DetailData,
    SubdetailData,
    GroupHeader,
    GroupFooter,
    Child,
    Overlay,
};

class Node {
  public:
    Node() = default;
    explicit Node(QString className) : className_(std::move(className)) {}

    const QString &className() const { return className_; }
    NodeKind kind() const;
    BandKind bandKind() const;
    bool isBand() const { return bandKind() != BandKind::None; }

    Attributes &attributes() { return attributes_; }
    const Attributes &attributes() const { return attributes_; }
    QString attribute(const QString &name, const QString &fallback = {}) const {
        return attributes_.value(name, fallback);
    }
    void setAttribute(const QString &name, const QString &value) { attributes_.set(name, value); }

    // The "Name" attribute.
    QString name() const { return attributes_.value(QStringLiteral("Name")); }
    void setName(const QString &name) { attributes_.set(QStringLiteral("Name"), name); }

    // Character data between the element's tags (rare; kept for the round trip).
    const QString &text() const { return text_; }
    void setText(const QString &text) { text_ = text; }

    std::vector<Node> &children() { return children_; }
    const std::vector<Node> &children() const { return children_; }
    // Appends a child and returns it (the reference is valid until the children change).
    Node &appendChild(Node child);

    // The text of a memo: "Text", or the older "Memo.UTF8" / "Memo.Text". Setting it writes
    // "Text" and drops the older forms.
    QString memoText() const;
    void setMemoText(const QString &text);

    bool operator==(const Node &) const = default;

  private:
    QString className_;
    Attributes attributes_;
    QString text_;
    std::vector<Node> children_;
};

// Where a node lies in the tree: child indexes from the root. Stable until the tree changes.
using NodePath = QList<int>;

// The whole style file. The root is the TfrxReport node.
class Document {
  public:
    Node &root() { return root_; }
    const Node &root() const { return root_; }

    // Report pages (TfrxReportPage) in file order.
    std::vector<const Node *> pages() const;

    // First node, in document order, whose name equals `name` ignoring case (as the report
    // engine's object lookup does). Null when none.
    const Node *find(const QString &name) const;
    Node *find(const QString &name);
    std::optional<NodePath> findPath(const QString &name) const;

    const Node *at(const NodePath &path) const;
    Node *at(const NodePath &path);

    // Visits every node below the root in document order (parents before children).
    // The callback receives the node, its path and its parent.
    void
    walk(const std::function<void(const Node &node, const NodePath &path, const Node &parent)> &visit) const;

    // Creates a band of class `bandClass` (e.g. "TfrxMasterData") named `name` as the last
    // child of the page at `page`, with Left 0, Top `top`, Width of the page's printable width
    // and Height `height`. Returns its path, or nothing when `page` is not a page.
    std::optional<NodePath> createBand(const NodePath &page, const QString &bandClass, const QString &name,
                                       double top = 0, double height = 0);
    // Creates a memo named `name` under the band at `parent`; `first` makes it the first child.
    std::optional<NodePath> createMemo(const NodePath &parent, const QString &name, bool first = false);

    // Moves the node at `from` to the end of the children of the node at `newParent` (which
    // must not lie inside it). Returns the node's new path, or nothing when a path is invalid.
    std::optional<NodePath> moveNode(const NodePath &from, const NodePath &newParent);
    // Moves every node outside the node at `target` for which `take` answers true, in document
    // order, to the end of the target's children (a taken node's own children go with it).
    // Nodes already inside the target stay where they are. Returns how many moved, or nothing
    // when `target` is not a node of the tree.
    std::optional<int> collectInto(const NodePath &target, const std::function<bool(const Node &)> &take);

    bool operator==(const Document &) const = default;

  private:
    Node root_{QStringLiteral("TfrxReport")};
};

} // namespace kodrix::report
