#pragma once

#include "texts/language.h"

namespace zq {

// Makes the window speak `language`: our texts (Tr) and Qt's own, and the
// default locale Qt's widgets format with. Qt's translations are loaded only
// for a language our catalogue has, so no window mixes two languages. Call it
// once the application object exists, before the windows are made.
void UseWindowLanguage(Language language);

}  // namespace zq
