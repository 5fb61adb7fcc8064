import type { MenuApi } from "../boot/core";
import { ChartTabView } from "./ChartTabView";
import { CanvasFocusKeeper } from "./CanvasFocusKeeper";
import { useDocuments } from "./core-context";
import { StartTabView } from "./StartTabView";

/**
 * The chrome around the charts and the views area: one view per tab in tab
 * order. Chart views stay mounted while their tab lives (hidden when
 * inactive); the start view exists only while its tab is active. The menu
 * bar, tab strip, banners and overlay layer are drawn by their own parts as
 * they are built; `menuApi` is kept for the menu bar.
 */
export function AppChrome(_props: { readonly menuApi: MenuApi }) {
  const { tabs, activeId } = useDocuments();
  return (
    <>
      <main className="vq-views">
        {tabs.map((tab) => {
          const active = tab.id === activeId;
          if (tab.kind === "chart") return <ChartTabView key={tab.id} tab={tab} active={active} />;
          if (tab.kind === "start") return active ? <StartTabView key={tab.id} tab={tab} /> : null;
          return null;
        })}
      </main>
      <CanvasFocusKeeper />
    </>
  );
}
