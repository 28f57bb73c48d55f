// What the browser's own settings ask of the game: the language (navigator.language) and less
// motion (prefers-reduced-motion), read from the page's facts before the player's settings are
// applied; the player's own choices in settings.json come first.
#include "app/web/BrowserPreferences.h"

#include "access/Accessibility.h"
#include "app/web/WebPage.h"
#include "platform/Strings.h"

void readBrowserPreferences() {
  kh::strings::setSystemLocale(web::pageFact("language"));
  accessibility::setSystemReducedMotion(web::pageFact("reducedMotion") == "1");
}
