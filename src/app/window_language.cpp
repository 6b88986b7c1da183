/*
 * Sets our catalogue's language first, then Qt's default locale and Qt's own translations to match
 * it.
 */
#include "app/window_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "texts/translate.h"

namespace zq {

void UseWindowLanguage(Language language) {
  SetLanguage(language);
  const QLocale locale = language == Language::kKorean
                             ? QLocale(QLocale::Korean, QLocale::SouthKorea)
                             : QLocale(QLocale::English, QLocale::UnitedStates);
  // The system locale is kept when it speaks the same language, so its own formats stand;
  // otherwise the language's usual country is used.
  QLocale::setDefault(QLocale::system().language() == locale.language() ? QLocale::system()
                                                                        : locale);
  // Lives as long as the application: Qt keeps only a pointer to it.
  static QTranslator qtTexts;
  // The translator is removed first, so that a later call for English leaves none of Qt's Korean
  // texts installed.
  QCoreApplication::removeTranslator(&qtTexts);
  if (language == Language::kKorean &&
      qtTexts.load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&qtTexts);
  }
}

}  // namespace zq
