import { useEffect, useRef, useState, type ComponentType } from "react";
import type { ChartTab } from "../../app/manager";
import { focusNoticeBar, TabNoticeBar } from "../banners";
import { useCore } from "../core";
import { StatusBar } from "../status-bar";
import { loadedEditorHost, loadEditorHost, type EditorHostModule } from "./editor-host-load";
import { TabLoadingView } from "./TabLoadingView";
import type { ScreenViews } from "./screen-views";

/**
 * The editor's host once loaded, the view-only preview when the editor could
 * not be loaded, null while either loads.
 */
type HostState = EditorHostModule | { readonly preview: typeof import("./ChartPreview").ChartPreview } | null;

/**
 * The panel of a chart tab: its notice bar, its workspace and its status
 * bar. Lives as long as the tab; hidden while another tab is active.
 *
 * The editor is loaded when the tab appears, beside the chart's file. The
 * tab reads as opening until both are in, so the first chart painted (and
 * the canvas given the focus) is always the editor's. Should the editor
 * fail to load, the chart is drawn view only by the live renderer, which is
 * loaded then: the start does without it.
 */
export function ChartTabView({
  tab,
  active,
  StatusItems,
  editorShare,
}: {
  readonly tab: ChartTab;
  readonly active: boolean;
  /** The screens' items of the status bar (boot's). */
  readonly StatusItems: ComponentType<{ readonly tab: ChartTab }>;
  readonly editorShare: ScreenViews["editorShare"];
}) {
  const { t } = useCore();
  const [host, setHost] = useState<HostState>(loadedEditorHost);
  useEffect(() => {
    if (host !== null) return;
    let live = true;
    loadEditorHost().then(
      (module) => live && setHost(module),
      () => import("./ChartPreview").then(({ ChartPreview }) => live && setHost({ preview: ChartPreview })),
    );
    return () => {
      live = false;
    };
  }, [host]);

  // When the file began to be read, for the trace of its first painted frame.
  const openBegan = useRef(tab.loading?.startedAt ?? null);
  const tracePaint = () => {
    if (openBegan.current !== null)
      console.info(`[shell] chart painted ${Date.now() - openBegan.current} ms after its open began`);
  };
  const workspace = () => {
    if (!tab.doc || host === null) return <TabLoadingView tab={tab} />;
    if ("preview" in host)
      return (
        <host.preview doc={tab.doc} label={t("shell.chart.viewOnly", { name: tab.name })} onFirstPaint={tracePaint} />
      );
    return (
      <host.EditorHost tab={tab} doc={tab.doc} active={active} onFirstPaint={tracePaint} editorShare={editorShare} />
    );
  };
  return (
    <section
      id={`view-${tab.id}`}
      role="tabpanel"
      aria-labelledby={`tab-${tab.id}`}
      className="vq-chart-tab"
      hidden={!active}
    >
      <div className="vq-chart-tab__notices" data-notices="">
        <TabNoticeBar tab={tab} />
      </div>
      <div className="vq-chart-tab__workspace" data-region="workspace">
        {workspace()}
      </div>
      <StatusBar tab={tab} onFix={() => focusNoticeBar(tab.id)}>
        <StatusItems tab={tab} />
      </StatusBar>
    </section>
  );
}
