import { ShareManager } from "../../app/sharing";
import type { AppCore } from "../../shell/core";
import { ShareApiClient } from "../../sharing";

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
