import { useEffect, type ComponentType } from "react";
import type { StartTab } from "../../app/manager";
import { TabNoticeBar } from "../banners";
import { preloadWhenIdle, useCore } from "../core";
import { loadEditorHost } from "./editor-host-load";

const markAt = (name: string) => performance.getEntriesByName(name, "mark")[0]?.startTime ?? null;

/**
 * When the page drew its first frame, with the marks main.tsx sets on the way:
 * the page's bytes in, its script starting to run, the boot done.
 */
function startTrace(): string {
  const now = performance.now();
  const script = markAt("marrowlace:script");
  const booted = markAt("marrowlace:booted");
  const navigation = performance.getEntriesByType("navigation")[0] as PerformanceNavigationTiming | undefined;
  const parts = [
    navigation ? `page ${Math.round(navigation.responseEnd)}` : null,
    script === null ? null : `script ${Math.round(script)}`,
    booted === null ? null : `booted ${Math.round(booted)}`,
  ].filter((part) => part !== null);
  return `${Math.round(now)} ms into the page (${parts.join(", ")})`;
}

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
  const { documents, lettering } = useCore();
  useEffect(() => {
    if (startTraced) return;
    startTraced = true;
    requestAnimationFrame(() => {
      console.info(`[shell] start screen drawn ${startTrace()}`);
      // A task queued from the frame's own callback runs once its style, layout and paint are done.
      setTimeout(
        () => console.info(`[shell] start screen painted ${Math.round(performance.now())} ms into the page`),
        0,
      );
    });
    // The editor, its fonts and the chart files' code are not part of the start: they load once it is drawn, ready for the first chart.
    preloadWhenIdle(() => Promise.all([loadEditorHost(), lettering.load(), documents.loadFileCode()]));
  }, [documents, lettering]);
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
