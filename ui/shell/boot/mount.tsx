import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { AppRoot } from "./AppRoot";
import type { Booted } from "./boot-app";
import { runStartup } from "./startup";

/**
 * Draws the booted interface into `container` and starts the start-up
 * sequence beside its first render, once for the page's life. When the
 * launch asked for nothing, the start tab is open before that render, so
 * the chrome and the start screen come in one frame; else the sequence's
 * first steps, round trips to the host, open the launch's charts (or the
 * start tab) as their answers come in.
 */
export function mountApp(
  container: HTMLElement,
  { core, menuApi, appVersion, recoveryCandidates, launch }: Booted,
): void {
  if (launch.asksNothing()) core.documents.openStartTab();
  createRoot(container).render(
    <StrictMode>
      <AppRoot core={core} menuApi={menuApi} appVersion={appVersion} />
    </StrictMode>,
  );
  runStartup(core, recoveryCandidates, launch);
}
