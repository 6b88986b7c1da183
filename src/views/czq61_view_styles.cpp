// The list's columns and its four styles: the details view's headings and
// their widths (fractions of the list's width, set once it is on the
// screen), and the icon styles' sizes and flow.
#include <QHeaderView>
#include <QListView>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

#include "texts/translate.h"
#include "views/czq61_view.h"
#include "views/list_model.h"

namespace zq {

void CZQ61View::InsertColumns() {
  if (columnsInserted_) {
    return;
  }
  model_->SetHeadings({Tr("Name"), Tr("Size"), Tr("Type"), Tr("Modified")});
  columnsInserted_ = true;
  // Fractions of the list's width: now when it is on the screen, else as
  // soon as the window has given it its size.
  widthsPending_ = true;
  if (isVisible()) {
    SetColumnWidths();
  }
  SetListStyle(kDetails);
}

void CZQ61View::SetColumnWidths() {
  const int total = width();
  const int percents[4] = {25, 15, 20, 35};
  // Never narrower than the column's heading with its sort mark: a narrow
  // list (a large scale factor) still shows each heading whole.
  QHeaderView* header = details_->header();
  const bool marked = header->isSortIndicatorShown();
  header->setSortIndicatorShown(true);
  for (int column = 0; column < 4; ++column) {
    details_->setColumnWidth(
        column, std::max(total * percents[column] / 100, header->sectionSizeHint(column)));
  }
  header->setSortIndicatorShown(marked);
  widthsPending_ = false;
}

void CZQ61View::ApplyPendingWidthsLater() {
  // Once the window's layout has settled, not at an intermediate size.
  QTimer::singleShot(0, this, [this] {
    if (widthsPending_ && isVisible()) {
      SetColumnWidths();
    }
  });
}

void CZQ61View::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (widthsPending_) {
    ApplyPendingWidthsLater();
  }
}

void CZQ61View::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (widthsPending_) {
    ApplyPendingWidthsLater();
  }
}

void CZQ61View::SetListStyle(int style) {
  EndNewFolderEdit();  // the editor belongs to the view going out of sight
  style_ = style & 3;
  if (style_ == kDetails) {
    stack_->setCurrentWidget(details_);
  } else {
    icons_->setWrapping(true);
    icons_->setResizeMode(QListView::Adjust);
    if (style_ == kLargeIcons) {
      icons_->setViewMode(QListView::IconMode);
      icons_->setIconSize(QSize(32, 32));
      icons_->setGridSize(QSize(96, 64));
      icons_->setFlow(QListView::LeftToRight);
    } else if (style_ == kSmallIcons) {
      icons_->setViewMode(QListView::ListMode);
      icons_->setIconSize(QSize(16, 16));
      icons_->setGridSize(QSize(150, 20));
      icons_->setFlow(QListView::LeftToRight);
    } else {
      icons_->setViewMode(QListView::ListMode);
      icons_->setIconSize(QSize(16, 16));
      icons_->setGridSize(QSize());
      icons_->setFlow(QListView::TopToBottom);
    }
    icons_->setMovement(QListView::Static);
    stack_->setCurrentWidget(icons_);
  }
}

}  // namespace zq
