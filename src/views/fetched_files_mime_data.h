#pragma once

#include <QList>
#include <QMimeData>
#include <QUrl>
#include <functional>

namespace zq {

// Files offered to the file manager (a drag, or the clipboard) before they
// exist: card files are fetched only the first time the file manager asks
// for them (on X11 at the drop or the paste), with the progress window, and
// it is given the fetched files to copy, as a uri list and in the
// copied-files form. Fetched once, whatever the outcome: a failure was
// reported then, and what arrived before it (a stop's too) is still handed
// over. A fetch that brought nothing offers no files any more, so that the
// file manager is refused rather than given an empty list. While `busy`
// says another operation runs, nothing is fetched and nothing offered: the
// fetch waits for a later request.
class FetchedFilesMimeData : public QMimeData {
 public:
  explicit FetchedFilesMimeData(std::function<QList<QUrl>()> fetch,
                                std::function<bool()> busy = nullptr)
      : fetch_(std::move(fetch)), busy_(std::move(busy)) {}

  QStringList formats() const override;
  bool hasFormat(const QString& type) const override { return formats().contains(type); }
  // Whether the files were fetched already.
  bool Fetched() const { return fetched_; }
  // Fetches the files now, unless that was done or another operation runs.
  void Fetch() const;
  // Whether this offers files a fetch brings.
  bool OffersFetchedFiles() const { return static_cast<bool>(fetch_); }
  // The payload of the drag from this program under way (nullptr: none).
  static const FetchedFilesMimeData* Dragged() { return dragged_; }
  static void SetDragged(const FetchedFilesMimeData* payload) { dragged_ = payload; }

 protected:
  QVariant retrieveData(const QString& type, QMetaType preferred) const override;

 private:
  bool Busy() const { return !fetched_ && busy_ && busy_(); }

  std::function<QList<QUrl>()> fetch_;
  std::function<bool()> busy_;
  mutable bool fetched_ = false;
  mutable QList<QUrl> urls_;
  static inline const FetchedFilesMimeData* dragged_ = nullptr;
};

}  // namespace zq
