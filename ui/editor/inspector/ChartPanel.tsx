import { useEffect, useRef, useState } from "react";
import type { Craft } from "../../document";
import { useEditor } from "../component/context";
import { useDocumentRevision, useUiState } from "../component/use-store";
import { setCraft, setFabric, setMetaFields, setTitle, setUnits } from "../chart/settings";
import { canEdit } from "../gateway/editability";
import { cellsNoun } from "../helpers";
import { CommandButton } from "./CommandButton";
import { ResizeForm } from "./ResizeForm";
import { Choice } from "./ToolOptions";
import { openNotes } from "./panel";

const CRAFTS: readonly Craft[] = ["c2c", "graphghan", "tapestry", "mosaicOverlay", "mosaicInset", "filet", "tunisian", "grannyPixel", "knitStranded", "knitIntarsia", "crossStitch", "diamondPainting", "beadLoom", "beadPeyote", "beadBrick", "weaving"];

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

const RULER_UNITS = ["stitches", "in", "cm"] as const;

/** A text field that commits when it loses focus or Enter is pressed. */
export function CommitField({
  label,
  value,
  disabled,
  onCommit,
  help,
  maxLength,
}: {
  readonly label: string;
  readonly value: string;
  readonly disabled: boolean;
  readonly onCommit: (text: string) => void;
  readonly help?: string;
  readonly maxLength?: number;
}) {
  const [text, setText] = useState(value);
  useEffect(() => setText(value), [value]);
  return (
    <label className="vqe-field">
      <span className="vqe-opt-label">{label}</span>
      <input
        type="text"
        value={text}
        disabled={disabled}
        maxLength={maxLength}
        onChange={(e) => setText(e.target.value)}
        onBlur={() => text !== value && onCommit(text)}
        onKeyDown={(e) => {
          if (e.key === "Enter") onCommit(text);
        }}
      />
      {help ? <span className="vqe-opt-hint">{help}</span> : null}
    </label>
  );
}

function Basics({ sizeOpen, setSizeOpen }: { readonly sizeOpen: boolean; readonly setSizeOpen: (open: boolean) => void }) {
  const { ctl } = useEditor();
  const core = ctl.core;
  const t = core.t;
  const p = core.pattern;
  const editable = canEdit(core);
  const fabric = p.fabric ?? { count: 14, color: { r: 255, g: 255, b: 255 } };
  const hex = `#${[fabric.color.r, fabric.color.g, fabric.color.b].map((v) => v.toString(16).padStart(2, "0")).join("")}`;
  const form = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (sizeOpen) form.current?.scrollIntoView?.({ block: "nearest" });
  }, [sizeOpen]);
  return (
    <>
      {sizeOpen ? (
        <div ref={form}>
          <ResizeForm disabled={!editable} onClose={() => setSizeOpen(false)} />
        </div>
      ) : (
        <div className="vqe-actions">
          <span className="vqe-command">
            <button type="button" disabled={!editable} onClick={() => setSizeOpen(true)}>
              {t("chart.changeSize")}
            </button>
          </span>
          <CommandButton id="chart.enhance" label={t("chart.tidy")} />
          <CommandButton id="chart.shade" label={t("chart.enhanceAction")} />
          <CommandButton id="edit.outline" label={t("chart.outline")} />
          <CommandButton id="chart.trim" label={t("chart.trim")} />
        </div>
      )}
      <CommitField label={t("chart.titleField")} value={p.meta.title} disabled={!editable} onCommit={(text) => setTitle(core, text)} />
      <label className="vqe-field">
        <span className="vqe-opt-label">{t("chart.craft")}</span>
        <select value={p.craft} disabled={!editable} onChange={(e) => setCraft(core, e.target.value as Craft)}>
          {[...CRAFTS, ...(CRAFTS.includes(p.craft) ? [] : [p.craft])].map((c) => (
            <option key={c} value={c}>
              {t(`craft.${c}.name`)}
            </option>
          ))}
        </select>
      </label>
      {p.craft === "crossStitch" ? (
        <div className="vqe-resize-fields">
          <label className="vqe-field">
            <span className="vqe-opt-label">{t("chart.fabricCount")}</span>
            <input type="number" min={6} max={40} value={fabric.count} disabled={!editable} onChange={(e) => {
              const count = Math.round(Number(e.target.value));
              if (count >= 6 && count <= 40) setFabric(core, { count, color: fabric.color });
            }} />
          </label>
          <label className="vqe-field">
            <span className="vqe-opt-label">{t("chart.fabricColor")}</span>
            <input type="color" value={hex} disabled={!editable} onChange={(e) => {
              const v = e.target.value;
              setFabric(core, { count: fabric.count, color: { r: parseInt(v.slice(1, 3), 16), g: parseInt(v.slice(3, 5), 16), b: parseInt(v.slice(5, 7), 16) } });
            }} />
          </label>
        </div>
      ) : null}
    </>
  );
}

function Display() {
  const { ctl, run, commandState, host } = useEditor();
  const core = ctl.core;
  const t = core.t;
  const ui = useUiState(ctl);
  return (
    <>
      <label className="vqe-opt-row vqe-switch">
        <span>{t("chart.showSymbols")}</span>
        <input type="checkbox" checked={commandState("view.showSymbols").checked} onChange={() => run("view.showSymbols")} />
      </label>
      <Choice label={t("chart.units")} value={core.pattern.units} options={[["imperial", t("chart.units.imperial")], ["metric", t("chart.units.metric")]]} onChange={(u) => setUnits(core, u)} />
      <label className="vqe-opt-row vqe-switch">
        <span>{t("chart.gridlines")}</span>
        <input type="checkbox" checked={ui.showGrid} onChange={() => run("view.gridlines")} />
      </label>
      <label className="vqe-opt-row vqe-switch">
        <span>{t("chart.rulers")}</span>
        <input type="checkbox" checked={ui.rulers} onChange={() => run("view.rulers")} />
      </label>
      {ui.rulers && host.uiMode === "advanced" ? (
        <Choice
          label={t("chart.rulerUnits")}
          value={ui.rulerUnits}
          options={RULER_UNITS.map((units) => [units, t(`chart.rulerUnits.${units}`)])}
          onChange={(units) => run("view.rulerUnits", { units })}
        />
      ) : null}
      {core.pattern.craft === "c2c" && (
        <label className="vqe-opt-row vqe-switch">
          <span>{t("chart.c2cDiagonals")}</span>
          <input type="checkbox" checked={ui.showC2C} onChange={() => run("view.c2cDiagonals")} />
        </label>
      )}
    </>
  );
}

function About() {
  const { ctl } = useEditor();
  const core = ctl.core;
  const t = core.t;
  const meta = core.pattern.meta;
  const disabled = !canEdit(core);
  const toolKey = `chart.tool.${TOOL_OF_CRAFT[core.pattern.craft] ?? "hook"}`;
  const field = (name: string) => (text: string) => setMetaFields(core, { [name]: text });
  return (
    <>
      <CommitField label={t("chart.designer")} value={meta.designer} disabled={disabled} onCommit={field("designer")} />
      <CommitField label={t("chart.copyright")} value={meta.copyright} disabled={disabled} onCommit={field("copyright")} />
      <CommitField label={t(toolKey)} value={meta.hook ?? ""} disabled={disabled} onCommit={field("hook")} />
      <CommitField label={t("chart.notions")} value={meta.notions ?? ""} disabled={disabled} onCommit={field("notions")} help={t("chart.notions.help")} />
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
  const { ctl } = useEditor();
  const core = ctl.core;
  const ui = useUiState(ctl);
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
  const { cols, rows } = core.pattern.grid;
  const tabs: readonly [Tab, string][] = [
    ["basics", t("chart.tab.basics")],
    ["display", t("chart.tab.display")],
    ["about", t("chart.tab.about")],
  ];
  return (
    <section className="vqe-chart-panel" aria-labelledby="vqe-chart-title">
      <h2 id="vqe-chart-title">{t("chart.title")}</h2>
      <p className="vqe-opt-hint">{t("chart.size", { cols, rows, cellsPlural: cellsNoun(t, core.pattern.craft) })}</p>
      <div role="tablist" aria-label={t("chart.settingsGroup")} className="vqe-tabs">
        {tabs.map(([id, label]) => (
          <button key={id} type="button" role="tab" aria-selected={tab === id} onClick={() => setTab(id)}>
            {label}
          </button>
        ))}
      </div>
      <div role="tabpanel" className="vqe-tab-body">
        {tab === "basics" ? <Basics sizeOpen={sizeOpen} setSizeOpen={setSizeOpen} /> : tab === "display" ? <Display /> : <About />}
      </div>
    </section>
  );
}
