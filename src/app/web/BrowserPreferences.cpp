// What the browser's own settings ask of the game: the language (navigator.language) and less
// motion (prefers-reduced-motion), read from the page (web/library.js) before the player's
// settings are applied; the player's own choices in settings.json come first.
#include "app/web/BrowserPreferences.h"

#include "access/Accessibility.h"
#include "platform/Strings.h"

extern "C" void kagehop_browser_language(char* out, int size);
extern "C" int kagehop_reduced_motion();

void readBrowserPreferences() {
  char language[64] = {0};
  kagehop_browser_language(language, int(sizeof language));
  kh::strings::setSystemLocale(language);
  accessibility::setSystemReducedMotion(kagehop_reduced_motion() != 0);
}
