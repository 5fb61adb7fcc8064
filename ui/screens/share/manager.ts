import { useEffect, useState, useSyncExternalStore } from "react";
import { ShareManager } from "../../app/sharing";
import { useCore, type AppCore } from "../../shell/core";
import { ShareApiClient, shareIdFor } from "../../sharing";

const managers = new WeakMap<AppCore, ShareManager>();

/** The one share manager of an application object, made on first use. */
export function shareManagerFor(core: AppCore): ShareManager {
  let manager = managers.get(core);
  if (!manager) {
    manager = new ShareManager({
      client: new ShareApiClient(core.services.api, () => core.account.accessToken()),
      storage: core.services.storage,
      progress: core.progress,
      settings: () => core.remoteConfig.config.flags.share,
      signedIn: () => core.account.getSnapshot().profile !== null,
      log: core.log,
    });
    managers.set(core, manager);
  }
  return manager;
}

/**
 * What a share dialog works on: the manager (re-rendering on its changes),
 * the chart active when the dialog opened, its share id and the sign-in.
 * A chart closed under the dialog closes it: the dialogs need a loaded chart.
 */
export function useShareDialog(onClose: () => void) {
  const core = useCore();
  const { account } = core;
  const manager = shareManagerFor(core);
  const [tab] = useState(() => core.documents.activeChart);
  const signedIn = useSyncExternalStore(account.subscribe.bind(account), () => account.getSnapshot().profile !== null);
  useSyncExternalStore(manager.subscribe.bind(manager), () => manager.getVersion());
  const id = tab?.doc ? shareIdFor(tab.doc.pattern.id) : null;
  const chartGone = !tab?.doc;
  useEffect(() => {
    if (chartGone) onClose();
  }, [chartGone, onClose]);
  return { core, manager, tab, signedIn, id };
}
