#pragma once

#include "common/Result.h"
#include "report/Document.h"

#include <QObject>
#include <QRectF>
#include <QUndoStack>

#include <optional>
#include <utility>

namespace kodrix::report {

// The objects the designer inserts.
enum class InsertKind { Memo, Picture, Line, Shape };

// How several objects are lined up with the first of them.
enum class Alignment { Left, Top, Right, Bottom, SameWidth, SameHeight };

// One attribute change: the new value, or nothing to remove the attribute.
using AttributeChange = std::pair<QString, std::optional<QString>>;

// The style being designed. Owns the document; every edit is a command on the undo stack, and
// objects are named by their "Name" attribute, which stays the same across undo and redo.
// Positions and sizes are the file's pixels (96 dpi) relative to the object's parent.
class DesignModel final : public QObject {
    Q_OBJECT
  public:
    explicit DesignModel(QObject *parent = nullptr);

    // The report a designer starts from when there is no file: one page "Page1", A4 portrait,
    // 10 mm margins, Arial 10 pt, PascalScript.
    static Document emptyReport();

    // Opens the style file; a missing file gives the empty report (saving creates the file).
    Status open(const QString &path);
    // Writes the document to the file it was opened from, atomically, and marks it clean.
    Status save();

    const Document &document() const { return document_; }
    const QString &path() const { return path_; }
    QUndoStack &undoStack() { return undo_; }
    bool isDirty() const { return !undo_.isClean(); }

    // Grid the moves and resizes snap to, in millimetres.
    double gridMm() const { return gridMm_; }
    QRectF snapped(const QRectF &rect) const;

    // The first report page's name ("Page1" in a new report).
    QString pageName() const;
    // A name of the form prefix + number that no object has yet, nor `taken` (names about to
    // be given).
    QString uniqueName(const QString &prefix, const QStringList &taken = {}) const;

    // Inserts a new object under `parentName` (a page or a band) at `rect`; returns its name.
    QString insert(InsertKind kind, const QString &parentName, const QRectF &rect);
    // A picture the sheet fills with each record's code.
    QString insertCodePicture(const QString &parentName, const QRectF &rect);
    // A memo that prints the record field `description` names (a binding or a "传值N").
    QString insertFieldMemo(const QString &parentName, const QRectF &rect, const QString &description);
    // The font a new field takes: that of the style's first field memo (one with a
    // Description), as its own Font attributes; none when the style has no field yet.
    QList<AttributeChange> fieldFont() const;
    // The height (pixels) a new field needs for a line of that font, at least `least`.
    double fieldHeight(double least) const;

    // Moves or resizes an object. With `snap` the rectangle is put on the grid. Consecutive
    // geometry changes merge into one undo step while `dragId` (not 0) stays the same.
    void setGeometry(const QString &name, const QRectF &rect, bool snap, int dragId = 0);
    // Moves or resizes several objects (name, rectangle) as one undo step, merging as above.
    void setGeometries(const QList<std::pair<QString, QRectF>> &rects, bool snap, int dragId = 0);
    QRectF geometry(const QString &name) const;
    void remove(const QStringList &names);
    // Lines up the objects with the first one (those of the same parent), as one undo step.
    void align(const QStringList &names, Alignment how);
    // Paints the objects last (on top of the others under their parent), or first.
    void bringToFront(const QStringList &names, bool front = true);
    // Inserts copies of `nodes` (e.g. copied objects) under `parentName`, moved by `offset`,
    // each with a name of its own; returns the new names.
    QStringList insertCopies(const QString &parentName, std::vector<Node> nodes, QPointF offset);
    // Changes attributes of the object (or page) `name` as one undo step.
    void change(const QString &name, const QList<AttributeChange> &changes);
    void setMemoText(const QString &name, const QString &text);

    // Used by the commands.
    Node *node(const QString &name) { return document_.find(name); }
    void notifyChanged() { emit changed(); }

  signals:
    void changed();

  private:
    Document document_;
    QString path_;
    QUndoStack undo_;
    double gridMm_ = 1.0;
};

} // namespace kodrix::report
