import { useEffect, useRef, useState, type ComponentType } from "react";
import type { ChartTab } from "../../app/manager";
import { focusNoticeBar, TabNoticeBar } from "../banners";
import { useCore, type LetteringFonts } from "../core";
import { StatusBar } from "../status-bar";
import { loadedEditorHost, loadEditorHost, type EditorHostModule } from "./editor-host-load";
import { GarmentPieceBar, pieceRecord } from "./GarmentPieceBar";
import { PieceAddHint } from "./PieceAddHint";
import { TabLoadingView } from "./TabLoadingView";
import type { ScreenViews } from "./screen-views";

/**
 * The editor's host with the lettering fonts once both are loaded, the
 * view-only preview when either could not be, null while they load.
 */
type HostState =
  | { readonly host: EditorHostModule; readonly lettering: LetteringFonts }
  | { readonly preview: typeof import("./ChartPreview").ChartPreview }
  | null;

const loadedHost = (lettering: LetteringFonts | null): HostState => {
  const host = loadedEditorHost();
  return host && lettering ? { host, lettering } : null;
};

/**
 * The panel of a chart tab: its notice bar, a garment's piece bar and the
 * pattern maker's panel over a piece, its workspace (with the piece hint)
 * with the finished garment's dock beside it, and its status bar. Lives as
 * long as the tab; hidden while another tab is active.
 *
 * The editor and the lettering fonts are loaded when the tab appears, beside
 * the chart's file. The tab reads as opening until all are in, so the first chart painted (and
 * the canvas given the focus) is always the editor's. Should the editor
 * fail to load, the chart is drawn view only by the live renderer, which is
 * loaded then: the start does without it.
 */
export function ChartTabView({
  tab,
  active,
  StatusItems,
  PiecePanel,
  FinishedPreview,
  FinishedPreviewToggle,
  editorShare,
}: {
  readonly tab: ChartTab;
  readonly active: boolean;
  /** The screens' items of the status bar (boot's). */
  readonly StatusItems: ComponentType<{ readonly tab: ChartTab }>;
  /** The pattern maker's panel over a chart that is one garment piece (boot's). */
  readonly PiecePanel: ScreenViews["PiecePanel"];
  /** The finished garment's dock and its toggle in the piece bar (boot's). */
  readonly FinishedPreview: ScreenViews["FinishedPreview"];
  readonly FinishedPreviewToggle: ScreenViews["FinishedPreviewToggle"];
  readonly editorShare: ScreenViews["editorShare"];
}) {
  const { t, lettering } = useCore();
  const [host, setHost] = useState<HostState>(() => loadedHost(lettering.current));
  useEffect(() => {
    if (host !== null) return;
    let live = true;
    Promise.all([loadEditorHost(), lettering.load()]).then(
      ([module, fonts]) => live && setHost({ host: module, lettering: fonts }),
      () => import("./ChartPreview").then(({ ChartPreview }) => live && setHost({ preview: ChartPreview })),
    );
    return () => {
      live = false;
    };
  }, [host, lettering]);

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
      <host.host.EditorHost
        tab={tab}
        doc={tab.doc}
        active={active}
        lettering={host.lettering}
        onFirstPaint={tracePaint}
        editorShare={editorShare}
      />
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
      {tab.doc && <GarmentPieceBar tab={tab} active={active} toggle={<FinishedPreviewToggle tab={tab} />} />}
      {tab.doc && !tab.garment && pieceRecord(tab.doc.pattern) && <PiecePanel tab={tab} active={active} />}
      <div className="vq-chart-tab__body">
        <div className="vq-chart-tab__workspace" data-region="workspace">
          {workspace()}
          {tab.doc && <PieceAddHint tab={tab} active={active} />}
        </div>
        {tab.doc && pieceRecord(tab.doc.pattern) && <FinishedPreview tab={tab} active={active} />}
      </div>
      <StatusBar tab={tab} onFix={() => focusNoticeBar(tab.id)}>
        <StatusItems tab={tab} />
      </StatusBar>
    </section>
  );
}
