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
// reported then, and what arrived before it is still handed over.
class FetchedFilesMimeData : public QMimeData {
 public:
  explicit FetchedFilesMimeData(std::function<QList<QUrl>()> fetch) : fetch_(std::move(fetch)) {}

  QStringList formats() const override;
  bool hasFormat(const QString& type) const override { return formats().contains(type); }
  // Whether the files were fetched already.
  bool Fetched() const { return fetched_; }

 protected:
  QVariant retrieveData(const QString& type, QMetaType preferred) const override;

 private:
  const QList<QUrl>& Urls() const;

  std::function<QList<QUrl>()> fetch_;
  mutable bool fetched_ = false;
  mutable QList<QUrl> urls_;
};

}  // namespace zq
