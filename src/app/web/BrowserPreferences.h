#pragma once

// Reads the browser's language and its wish for reduced motion as the system's (see
// accessibility::apply).
void readBrowserPreferences();
