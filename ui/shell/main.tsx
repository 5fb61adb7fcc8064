import { bootApp, mountApp } from "./boot";
import { installDropGuard } from "./intake";
import { applyUiFont } from "./theme-context";

// The start-up trace splits the page's time at these marks (see StartTabView).
performance.mark("marrowlace:script");

// Before anything is drawn: a file dropped on the window never replaces the page.
installDropGuard(window);
applyUiFont(document.documentElement, window);

const container = document.getElementById("root");
if (!container) throw new Error("index.html is missing the #root element");

const booted = await bootApp();
performance.mark("marrowlace:booted");
mountApp(container, booted);
