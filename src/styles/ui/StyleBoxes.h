#pragma once

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;

namespace kodrix {

// The contents of the three small boxes of the style list. Each keeps what was typed last
// time. The panel puts each into a host window (its own small window, or a floating panel of
// the main window), shows and hides the host and acts on the box's signals.

// "输入样式文件信息": a name and one of the template types.
class AddStyleBox final : public QWidget {
    Q_OBJECT
  public:
    explicit AddStyleBox(QWidget *parent);
    QString name() const;
    QString type() const;
    QLineEdit *nameEdit() const { return name_; }
    QComboBox *typeBox() const { return type_; }

  signals:
    void confirmed();
    void cancelled();

  private:
    QLineEdit *name_;
    QComboBox *type_;
};

// "修改样式文件信息": the new name.
class RenameStyleBox final : public QWidget {
    Q_OBJECT
  public:
    explicit RenameStyleBox(QWidget *parent);
    QString newName() const;
    QLineEdit *nameEdit() const { return name_; }

  signals:
    void confirmed();
    void cancelled();

  private:
    QLineEdit *name_;
};

// "样式文件查询": a name prefix, a date, and a time of that date; every change asks the
// list to move to the first match.
class LocateStyleBox final : public QWidget {
    Q_OBJECT
  public:
    explicit LocateStyleBox(QWidget *parent);
    QLineEdit *nameEdit() const { return name_; }
    QDateEdit *dateEdit() const { return date_; }
    QTimeEdit *timeEdit() const { return time_; }

  signals:
    void nameKeyReleased(const QString &text);
    void dateChosen(const QString &key);     // "yyyy-mm-dd"
    void dateTimeChosen(const QString &key); // "yyyy-mm-dd hh:mm"

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QLineEdit *name_;
    QDateEdit *date_;
    QTimeEdit *time_;
};

} // namespace kodrix
