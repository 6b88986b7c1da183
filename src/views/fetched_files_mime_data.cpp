#include "views/fetched_files_mime_data.h"

#include "views/desktop_files.h"

namespace zq {

QStringList FetchedFilesMimeData::formats() const {
  QStringList types = QMimeData::formats();
  if (fetch_) {
    for (const char* type : {kUriListType, kGnomeCopiedFilesType}) {
      if (!types.contains(type)) {
        types.push_back(type);
      }
    }
  }
  return types;
}

const QList<QUrl>& FetchedFilesMimeData::Urls() const {
  if (!fetched_) {
    fetched_ = true;
    urls_ = fetch_();
  }
  return urls_;
}

QVariant FetchedFilesMimeData::retrieveData(const QString& type, QMetaType preferred) const {
  if (!fetch_ || (type != kUriListType && type != kGnomeCopiedFilesType)) {
    return QMimeData::retrieveData(type, preferred);
  }
  if (type == kGnomeCopiedFilesType) {
    QByteArray copied = "copy";
    for (const QUrl& url : Urls()) {
      copied += '\n' + url.toEncoded();
    }
    return copied;
  }
  QVariantList list;
  for (const QUrl& url : Urls()) {
    list.push_back(url);
  }
  return list;
}

}  // namespace zq
