import { useSyncExternalStore } from "react";
import { useCore, type AppCore } from "../../shell/core";
import { shareIdFor } from "../../sharing";
import { shareManagerFor } from "./manager";

type Tab = NonNullable<AppCore["documents"]["activeChart"]>;

/** "Phone linked" in a chart tab's status bar while its chart is followed; opens the follow dialog. */
export function PhoneLinkedButton({ tab }: { readonly tab: Tab }) {
  const core = useCore();
  const manager = shareManagerFor(core);
  useSyncExternalStore(manager.subscribe.bind(manager), () => manager.getVersion());
  useSyncExternalStore(core.remoteConfig.subscribe.bind(core.remoteConfig), () => core.remoteConfig.config);
  useSyncExternalStore(core.account.subscribe.bind(core.account), () => core.account.getSnapshot());
  const id = tab.doc ? shareIdFor(tab.doc.pattern.id) : null;
  const linked =
    id !== null && manager.enabled() && core.remoteConfig.config.flags.share.phoneFollow && !!manager.follow(id)?.link;
  if (!linked) return null;
  return (
    <button
      type="button"
      className="vq-status-chip vq-status__btn"
      onClick={() => core.overlays.openDialog({ kind: "followPhone" })}
    >
      {core.t("share.phone.linked")}
    </button>
  );
}
