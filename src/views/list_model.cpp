/*
 * Holds a flat table of list rows for a Qt view. Fill and SetHeadings reset the whole model,
 * Append and Remove report single-row changes, and Reorder moves rows in place while carrying
 * persistent indexes along. At most one row, editableRow_, accepts an edit, and only in its name
 * column. Each structural change keeps that index on the same row or clears it to -1. Text maps
 * column numbers to row fields for data and setData.
 */
#include "views/list_model.h"

#include "views/czq61_view.h"
#include "views/translated_text.h"

namespace zq {

void ListModel::SetHeadings(const QStringList& headings) {
  beginResetModel();
  headings_ = headings;
  endResetModel();
}

void ListModel::Fill(std::vector<ListRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  // A new set of rows has no editable row, since the old index would now point at an unrelated
  // row.
  editableRow_ = -1;
  endResetModel();
}

void ListModel::Append(ListRow row) {
  const int at = static_cast<int>(rows_.size());
  beginInsertRows(QModelIndex(), at, at);
  rows_.push_back(std::move(row));
  endInsertRows();
}

void ListModel::Remove(int row) {
  if (row < 0 || row >= rowCount()) {
    return;
  }
  beginRemoveRows(QModelIndex(), row, row);
  rows_.erase(rows_.begin() + row);
  // editableRow_ stays on the same row: it is cleared if that row goes and lowered by one if it
  // lay below, so removing row 2 turns editable row 5 into 4.
  if (editableRow_ == row) {
    editableRow_ = -1;
  } else if (editableRow_ > row) {
    --editableRow_;
  }
  endRemoveRows();
}

void ListModel::Reorder(const std::vector<int>& order) {
  // order lists old row numbers in their new sequence and must name each current row once. For
  // order {2,0,1}, old row 2 goes first, and newRowOf, its inverse, becomes newRowOf[2]=0,
  // newRowOf[0]=1, newRowOf[1]=2.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<int> newRowOf(rows_.size());
  std::vector<ListRow> sorted;
  sorted.reserve(rows_.size());
  for (std::size_t at = 0; at < order.size(); ++at) {
    newRowOf[static_cast<std::size_t>(order[at])] = static_cast<int>(at);
    sorted.push_back(std::move(rows_[static_cast<std::size_t>(order[at])]));
  }
  rows_ = std::move(sorted);
  if (editableRow_ >= 0) {
    // The editable row follows its row to the new place.
    editableRow_ = newRowOf[static_cast<std::size_t>(editableRow_)];
  }
  // Selection and current row are persistent indexes: they move with their rows.
  QModelIndexList from = persistentIndexList();
  QModelIndexList to;
  to.reserve(from.size());
  for (const QModelIndex& index : from) {
    // Invalid persistent indexes stay invalid; every other one keeps its column and takes its
    // row's new number.
    to.append(index.isValid()
                  ? createIndex(newRowOf[static_cast<std::size_t>(index.row())], index.column())
                  : QModelIndex());
  }
  changePersistentIndexList(from, to);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListModel::SetEditableRow(int row) {
  editableRow_ = row;
}

// Column 0, and any column outside 1 to 3, gives the name.
const QString& ListModel::Text(int row, int column) const {
  const ListRow& cells = Row(row);
  switch (column) {
    case 1:
      return cells.size;
    case 2:
      return cells.type;
    case 3:
      return cells.modified;
    default:
      return cells.name;
  }
}

int ListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
  // Rows or columns out of range give an empty value rather than reading past rows_.
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
      // The Type column's own words ("folder", "SMC file") in the person's
      // language; the rows keep them in English, as the rules compare them.
      return index.column() == 2 && CurrentLanguage() != Language::kEnglish
                 ? Translated(Text(index.row(), 2).toStdString())
                 : Text(index.row(), index.column());
    // Editing starts from the stored text, never the translated one.
    case Qt::EditRole:
      return Text(index.row(), index.column());
    case Qt::DecorationRole:
      return index.column() == 0 ? QVariant(Row(index.row()).icon) : QVariant();
    case Qt::TextAlignmentRole:
      return index.column() == 1 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    // Column 0 also gives the row's rawName as bytes, unconverted, for building paths.
    case kRawNameRole:
      return index.column() == 0 ? QVariant(QByteArray::fromStdString(Row(index.row()).rawName))
                                 : QVariant();
    default:
      return {};
  }
}

bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Only an edit of the name in the row SetEditableRow named is taken; anything else returns false
  // and leaves the row unchanged.
  if (role != Qt::EditRole || !index.isValid() || index.row() != editableRow_ ||
      index.column() != 0) {
    return false;
  }
  rows_[static_cast<std::size_t>(index.row())].name = value.toString();
  emit dataChanged(index, index);
  return true;
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= headings_.size()) {
    return {};
  }
  if (role == Qt::DisplayRole) {
    return headings_[section];
  }
  if (role == Qt::TextAlignmentRole && section == 1) {
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  }
  return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) {
    return Qt::NoItemFlags;
  }
  // Every valid cell can be selected and dragged; only the editable row's name cell can be edited.
  Qt::ItemFlags result =
      Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
  if (index.row() == editableRow_ && index.column() == 0) {
    result |= Qt::ItemIsEditable;
  }
  return result;
}

}  // namespace zq
