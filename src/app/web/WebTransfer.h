#pragma once

// The browser build's side of what travels (the page's web/transfer.js): exports become
// downloads, "Import progress" and "Open replay" open the browser's file chooser, and a replay
// plays in the replay viewer, which is the page opened again on it.
namespace web {

// Hooks the game's exports, imports and replay viewing to the page.
void setUpTransfers();
// Whether this page is the replay viewer.
bool viewing();
// Runs the replay viewer in place of the game (the page's main loop); returns main's status.
int startViewer();
// Frames the viewer has drawn.
unsigned viewerFrames();

}  // namespace web
