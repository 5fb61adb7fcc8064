import { useEffect, type ComponentType } from "react";
import type { StartTab } from "../../app/manager";
import { TabNoticeBar } from "../banners";

/**
 * The start tab's view: its notice bar (a file that could not be opened
 * lands here) above the start screen (`Screen`, handed in by boot). It
 * stays mounted, hidden, while another tab is shown, so the start screen
 * keeps its view.
 */
let startTraced = false;

export function StartTabView({
  tab,
  active,
  Screen,
}: {
  readonly tab: StartTab;
  readonly active: boolean;
  readonly Screen: ComponentType<{ readonly tab: StartTab }>;
}) {
  useEffect(() => {
    if (startTraced) return;
    startTraced = true;
    requestAnimationFrame(() =>
      console.info(`[shell] start screen drawn ${Math.round(performance.now())} ms into the page`),
    );
  }, []);
  return (
    <section
      id={`view-${tab.id}`}
      role="tabpanel"
      aria-labelledby={`tab-${tab.id}`}
      className="vq-start"
      hidden={!active}
    >
      <div className="vq-start__notices" data-notices="">
        <TabNoticeBar tab={tab} />
      </div>
      <div className="vq-start__workspace" data-region="workspace">
        <Screen tab={tab} />
      </div>
    </section>
  );
}
