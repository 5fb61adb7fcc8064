import { ShareTabSync } from "../../app/sharing";
import type { AppCore } from "../../shell/core";
import { shareIdFor } from "../../sharing";
import { shareManagerFor } from "./manager";

/**
 * Fetches the notes of the active tab's test in the background while
 * sharing and tester links are on and the tab's chart has a test; answers
 * the function that stops it.
 */
export function startShareTabSync(core: AppCore): () => void {
  const manager = shareManagerFor(core);
  const sync = new ShareTabSync(manager);
  const update = () => {
    const share = core.remoteConfig.config.flags.share;
    const pattern = core.documents.activeChart?.doc?.pattern;
    const id = pattern ? shareIdFor(pattern.id) : null;
    const on = id !== null && manager.enabled() && share.testerLinks && manager.test(id) !== null;
    sync.set(on ? { id, seconds: share.syncSeconds } : null);
  };
  const stops = [
    core.documents.subscribe(update),
    core.remoteConfig.subscribe(update),
    core.account.subscribe(update),
    manager.subscribe(update),
  ];
  update();
  return () => {
    stops.forEach((stop) => stop());
    sync.stop();
  };
}
