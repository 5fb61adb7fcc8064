import type { Craft } from "../../base/vocabulary";
import { useEffect, useState } from "react";
import { useEditor } from "../view-kit/context";
import { useDocumentRevision, useUiState } from "../view-kit/use-store";
import { setMetaFields } from "../chart/settings";
import { canEdit } from "../gateway/editability";
import { ChartBasics } from "./ChartBasics";
import { ChartDisplay } from "./ChartDisplay";
import { CommitField } from "../view-kit/CommitField";
import { chartSummary } from "./chart-summary";
import { openNotes } from "./panel";

const TOOL_OF_CRAFT: Partial<Record<Craft, string>> = {
  crossStitch: "needle",
  knitStranded: "needle",
  knitIntarsia: "needle",
  beadLoom: "needle",
  beadPeyote: "needle",
  beadBrick: "needle",
  diamondPainting: "pen",
  weaving: "shuttle",
};

type Tab = "basics" | "display" | "about";

function About() {
  const { core } = useEditor();
  const t = core.t;
  const meta = core.pattern.meta;
  const disabled = !canEdit(core);
  const toolKey = `chart.tool.${TOOL_OF_CRAFT[core.pattern.craft] ?? "hook"}`;
  const field = (name: string) => (text: string) => setMetaFields(core, { [name]: text });
  return (
    <>
      <CommitField label={t("chart.designer")} value={meta.designer} disabled={disabled} onCommit={field("designer")} />
      <CommitField
        label={t("chart.copyright")}
        value={meta.copyright}
        disabled={disabled}
        onCommit={field("copyright")}
      />
      <CommitField label={t(toolKey)} value={meta.hook ?? ""} disabled={disabled} onCommit={field("hook")} />
      <CommitField
        label={t("chart.notions")}
        value={meta.notions ?? ""}
        disabled={disabled}
        onCommit={field("notions")}
        help={t("chart.notions.help")}
      />
      <span className="vqe-command">
        <button type="button" onClick={() => openNotes(core)}>
          {t("chart.notes")}
        </button>
      </span>
    </>
  );
}

/** The chart as a whole: size, craft, title, fabric, display and who made it. */
export function ChartPanel() {
  const { core } = useEditor();
  const ui = useUiState(core);
  useDocumentRevision(core.doc);
  const t = core.t;
  const [tab, setTab] = useState<Tab>("basics");
  const [sizeOpen, setSizeOpenState] = useState(ui.chartFocus === "size");
  useEffect(() => {
    if (ui.chartFocus !== "size") return;
    setTab("basics");
    setSizeOpenState(true);
  }, [ui.chartFocus]);
  const setSizeOpen = (open: boolean) => {
    setSizeOpenState(open);
    if (!open && core.ui.chartFocus === "size") core.store.set({ chartFocus: "show" });
  };
  const summary = chartSummary(core);
  const tabs: readonly [Tab, string][] = [
    ["basics", t("chart.tab.basics")],
    ["display", t("chart.tab.display")],
    ["about", t("chart.tab.about")],
  ];
  return (
    <section className="vqe-chart-panel" aria-labelledby="vqe-chart-title">
      <h2 id="vqe-chart-title">{t("chart.title")}</h2>
      <p className="vqe-panel-note">{summary.size}</p>
      {summary.finished ? <p className="vqe-panel-note">{summary.finished}</p> : null}
      <div role="tablist" aria-label={t("chart.settingsGroup")} className="vqe-tabs">
        {tabs.map(([id, label]) => (
          <button key={id} type="button" role="tab" aria-selected={tab === id} onClick={() => setTab(id)}>
            {label}
          </button>
        ))}
      </div>
      <div role="tabpanel" className="vqe-tab-body">
        {tab === "basics" ? (
          <ChartBasics sizeOpen={sizeOpen} setSizeOpen={setSizeOpen} />
        ) : tab === "display" ? (
          <ChartDisplay />
        ) : (
          <About />
        )}
      </div>
    </section>
  );
}
