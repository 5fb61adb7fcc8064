import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { AppRoot, bootApp } from "./boot";
import { installDropGuard } from "./intake";

// Before anything is drawn: a file dropped on the window never replaces the page.
installDropGuard(window);

const container = document.getElementById("root");
if (!container) throw new Error("index.html is missing the #root element");

const { core, menuApi, appVersion } = await bootApp();
createRoot(container).render(
  <StrictMode>
    <AppRoot core={core} menuApi={menuApi} appVersion={appVersion} />
  </StrictMode>,
);
