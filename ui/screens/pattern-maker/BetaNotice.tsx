// The pattern maker's beta notice: its badge, title and text from the remote
// settings (or the catalogue's), folded to one button after "Got it" in this
// run or in a low window, and "Contact support".
import { useEffect, useState, useSyncExternalStore } from "react";
import { BUILT_IN_CONFIG } from "../../shell/remote-config";
import { contactUrl, openHelp } from "../../shell/help-links";
import { Button, Icon } from "../../shell/components";
import { useCore } from "../../shell/core";
import { betaOn, betaText, startsFolded, type BetaGroup } from "./state/beta";

/** "Got it" was pressed in this run. */
let gotIt = false;

/** The remote settings, followed as they change. */
export function useRemoteFlags() {
  const { remoteConfig } = useCore();
  return useSyncExternalStore(remoteConfig.subscribe, () => remoteConfig.getSnapshot()).config.flags;
}

/** The remote group of the notice. */
export const useBetaGroup = (): BetaGroup => useRemoteFlags().patternMaker;

/** The notice's text of a field, the remote one or the catalogue's. */
export function useBetaText() {
  const group = useBetaGroup();
  const { t } = useCore();
  return (field: Parameters<typeof betaText>[2]) =>
    betaText(group, BUILT_IN_CONFIG.flags.patternMaker, field, (key) => t(key));
}

/** Whether the notice starts folded, followed as the window is resized. */
function useFolded(): [boolean, (folded: boolean) => void] {
  const [folded, setFolded] = useState(() => startsFolded(gotIt, window.innerHeight));
  useEffect(() => {
    const refold = () => {
      if (startsFolded(gotIt, window.innerHeight)) setFolded(true);
    };
    window.addEventListener("resize", refold);
    return () => window.removeEventListener("resize", refold);
  }, []);
  return [folded, setFolded];
}

export function BetaNotice() {
  const core = useCore();
  const group = useBetaGroup();
  const text = useBetaText();
  const [folded, setFolded] = useFolded();
  if (!betaOn(group)) return null;
  const badge = <span className="vq-pm-badge">{text("badge")}</span>;
  if (folded)
    return (
      <button
        type="button"
        className="vq-pm-beta vq-pm-beta--folded"
        aria-expanded="false"
        onClick={() => setFolded(false)}
      >
        {badge}
        <span className="vq-pm-beta__title">{text("title")}</span>
        <Icon name="chevron-down" />
      </button>
    );
  return (
    <section className="vq-pm-beta" aria-labelledby="vq-pm-beta-title">
      <div className="vq-pm-beta__head">
        {badge}
        <h2 id="vq-pm-beta-title" className="vq-pm-beta__title">
          {text("title")}
        </h2>
      </div>
      <p className="vq-pm-beta__body">{text("body")}</p>
      <div className="vq-pm-beta__actions">
        <Button
          onClick={() => {
            gotIt = true;
            setFolded(true);
          }}
        >
          {text("gotIt")}
        </Button>
        <Button
          variant="link"
          onClick={() =>
            void openHelp(
              (url) => core.services.shell.openUrl(url),
              core.t,
              (message) => core.overlays.showToast({ message, kind: "info" }),
              contactUrl,
            )
          }
        >
          {text("support")}
        </Button>
      </div>
    </section>
  );
}
