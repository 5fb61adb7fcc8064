import { useEffect } from "react";
import type { StartTab } from "../../app/manager";
import { TabNoticeBar } from "../banners";
import { StartScreen } from "../../screens/start";

/**
 * The start tab's view: its notice bar (a file that could not be opened
 * lands here) above the start screen. It stays mounted, hidden, while
 * another tab is shown, so the start screen keeps its view.
 */
let startTraced = false;

export function StartTabView({ tab, active }: { readonly tab: StartTab; readonly active: boolean }) {
  useEffect(() => {
    if (startTraced) return;
    startTraced = true;
    requestAnimationFrame(() => console.info(`[shell] start screen drawn ${Math.round(performance.now())} ms into the page`));
  }, []);
  return (
    <section id={`view-${tab.id}`} role="tabpanel" aria-labelledby={`tab-${tab.id}`} className="vq-start" hidden={!active}>
      <div className="vq-start__notices" data-notices="">
        <TabNoticeBar tab={tab} />
      </div>
      <div className="vq-start__workspace" data-region="workspace">
        <StartScreen tab={tab} />
      </div>
    </section>
  );
}
