#pragma once

#include <QDialog>

namespace kodrix {

// The about box: the program's name, its release, and the libraries it is built with and
// their licences.
class AboutBox final : public QDialog {
    Q_OBJECT
  public:
    explicit AboutBox(QWidget *parent);
};

} // namespace kodrix
