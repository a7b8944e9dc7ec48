#pragma once

#include "platform/Math.h"

#include <filesystem>
#include <string>

// The page around a browser build: its address, its screen and the messages it shows. The page
// itself (app/web/shell.html) defines the Module.kolvaran... functions these reach.
namespace eng::browser_page {

// The address's query string, with its '?' ("" without one).
std::string queryString();
// The page's size in CSS pixels (the window's units; the drawable is larger on a high-DPI
// screen).
Vec2 viewportSize();
// The device has a touch screen (a phone or tablet): the game plays as it does on Android.
bool hasTouch();
// Milliseconds since the page began to load (performance.now()).
double now();
// Shows a message over the page, in place of the game (a refused address, a run that ended).
void showMessage(const std::string& text);
// Posts a file of the page's file system to the page's own server at `path` ("/dump"), and
// keeps its text in the page for whoever reads it there (a test). Returns at once.
void postFile(const std::filesystem::path& file, const std::string& path);
// A scene ran its first frame in this page, `ms` after the page began to load.
void sceneShown(const std::string& scene, double ms);
// The run ended with this exit code; the page stops its loop and says so.
void runEnded(int exitCode);

} // namespace eng::browser_page
