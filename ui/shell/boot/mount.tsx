import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { AppRoot } from "./AppRoot";
import type { Booted } from "./boot-app";
import { runStartup } from "./startup";

/**
 * Draws the booted interface into `container` and starts the start-up
 * sequence beside its first render, once for the page's life. The
 * sequence's first steps are round trips to the host; their answers come
 * in while the chrome is drawn, so the start tab (or the launch's charts)
 * follows the chrome's first render instead of waiting for them after it.
 */
export function mountApp(container: HTMLElement, { core, menuApi, appVersion, recoveryCandidates }: Booted): void {
  createRoot(container).render(
    <StrictMode>
      <AppRoot core={core} menuApi={menuApi} appVersion={appVersion} />
    </StrictMode>,
  );
  runStartup(core, recoveryCandidates);
}
