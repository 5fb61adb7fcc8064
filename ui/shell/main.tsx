import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { AppRoot, bootApp } from "./boot";
import { installDropGuard } from "./intake";

// The start-up trace splits the page's time at these marks (see StartTabView).
performance.mark("marrowlace:script");

// Before anything is drawn: a file dropped on the window never replaces the page.
installDropGuard(window);

const container = document.getElementById("root");
if (!container) throw new Error("index.html is missing the #root element");

const { core, menuApi, appVersion, recoveryCandidates } = await bootApp();
performance.mark("marrowlace:booted");
createRoot(container).render(
  <StrictMode>
    <AppRoot core={core} menuApi={menuApi} appVersion={appVersion} recoveryCandidates={recoveryCandidates} />
  </StrictMode>,
);
