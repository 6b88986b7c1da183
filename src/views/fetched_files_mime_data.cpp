/*
 * Serves fetched card files to the file manager. formats advertises the uri-list and copied-files
 * types only while a fetch could still bring files. On the first request for either type,
 * retrieveData runs Fetch and then builds each answer from the cached urls.
 */
#include "views/fetched_files_mime_data.h"

#include "views/desktop_files.h"

namespace zq {

QStringList FetchedFilesMimeData::formats() const {
  QStringList types = QMimeData::formats();
  // Not offered while busy, or after a fetch that brought nothing, so the file manager sees no
  // file types at all.
  if (fetch_ && !Busy() && !(fetched_ && urls_.isEmpty())) {
    for (const char* type : {kUriListType, kGnomeCopiedFilesType}) {
      if (!types.contains(type)) {
        types.push_back(type);
      }
    }
  }
  return types;
}

void FetchedFilesMimeData::Fetch() const {
  if (!fetch_ || fetched_ || Busy()) {
    return;
  }
  fetched_ = true;
  urls_ = fetch_();
}

QVariant FetchedFilesMimeData::retrieveData(const QString& type, QMetaType preferred) const {
  if (!fetch_ || (type != kUriListType && type != kGnomeCopiedFilesType)) {
    return QMimeData::retrieveData(type, preferred);
  }
  Fetch();
  if (urls_.isEmpty()) {
    return {};  // nothing fetched, or not now: no files rather than an empty list
  }
  if (type == kGnomeCopiedFilesType) {
    QByteArray copied = "copy";
    for (const QUrl& url : urls_) {
      copied += '\n' + url.toEncoded();
    }
    return copied;
  }
  QVariantList list;
  for (const QUrl& url : urls_) {
    list.push_back(url);
  }
  return list;
}

}  // namespace zq
