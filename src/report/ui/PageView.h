#pragma once

#include "report/Layout.h"

#include <QWidget>

#include <memory>

namespace kodrix::report {

// One prepared page on grey ground, at a zoom factor (1.0: the paper's pixels at 96 dpi).
class PageView final : public QWidget {
    Q_OBJECT
  public:
    explicit PageView(QWidget *parent = nullptr);

    void setReport(std::shared_ptr<const PreparedReport> report);
    void setPage(int index);
    void setZoom(double zoom);
    int page() const { return page_; }
    double zoom() const { return zoom_; }
    // The paper's size in pixels at zoom 1 (A4 when there are no pages).
    QSizeF paperPixels() const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    void resizeToPaper();

    std::shared_ptr<const PreparedReport> report_;
    int page_ = 0;
    double zoom_ = 1.0;
};

} // namespace kodrix::report
