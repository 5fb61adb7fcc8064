import { CRAFTS, type Craft, type Rgb } from "../../base/vocabulary";
import { useEffect, useRef } from "react";
import { isGarmentPiece } from "../../document";
import { useEditor } from "../view-kit/context";
import { setCraft, setFabric, setInstructionSetting, setTitle } from "../chart/settings";
import { cellSizeText, gaugeText } from "../chart/measures";
import { canEdit } from "../gateway/editability";
import { appCommand } from "./app-command";
import { CommandButton } from "../view-kit/CommandButton";
import { CommitField } from "../view-kit/CommitField";
import { ResizeForm } from "./ResizeForm";
import { openMaterials, useChartMaterials, yarnNeededValue } from "./materials-model";
import { Choice } from "../view-kit/option-rows";

/** The craft menu's order: the vocabulary's crafts, cross stitch moved after the knitting crafts. */
const MENU_CRAFTS: readonly Craft[] = CRAFTS.flatMap((c): Craft[] =>
  c === "crossStitch" ? [] : c === "knitIntarsia" ? [c, "crossStitch"] : [c],
);

const KNITTING: ReadonlySet<Craft> = new Set<Craft>(["knitStranded", "knitIntarsia"]);

const WHITE: Rgb = { r: 255, g: 255, b: 255 };

const hexOf = (c: Rgb): string => `#${[c.r, c.g, c.b].map((v) => v.toString(16).padStart(2, "0")).join("")}`;
const rgbOf = (hex: string): Rgb => ({
  r: parseInt(hex.slice(1, 3), 16),
  g: parseInt(hex.slice(3, 5), 16),
  b: parseInt(hex.slice(5, 7), 16),
});

/** Fabric count and colour of a cross-stitch chart (14 and white when it has none). */
function FabricFields({ disabled }: { readonly disabled: boolean }) {
  const { core } = useEditor();
  const t = core.t;
  const fabric = core.pattern.fabric ?? { count: 14, color: WHITE };
  return (
    <div className="vqe-resize-fields">
      <label className="vqe-field">
        <span className="vqe-opt-label">{t("chart.fabricCount")}</span>
        <input
          type="number"
          min={6}
          max={40}
          value={fabric.count}
          disabled={disabled}
          onChange={(e) => {
            const count = Math.round(Number(e.target.value));
            if (count >= 6 && count <= 40) setFabric(core, { count, color: fabric.color });
          }}
        />
      </label>
      <label className="vqe-field">
        <span className="vqe-opt-label">{t("chart.fabricColor")}</span>
        <input
          type="color"
          value={hexOf(fabric.color)}
          disabled={disabled}
          onChange={(e) => setFabric(core, { count: fabric.count, color: rgbOf(e.target.value) })}
        />
      </label>
    </div>
  );
}

/** "Yarn needed" with the chart's amount, without the stash: pressing it opens Materials and cost. */
function YarnNeededRow() {
  const { core } = useEditor();
  const t = core.t;
  const result = useChartMaterials(core, null, false);
  const value = "model" in result ? yarnNeededValue(t, core.pattern, result.model) : null;
  if (value === null) return null;
  return (
    <button
      type="button"
      className="vqe-link-row vqe-yarn-needed"
      aria-label={t("materials.row.label", { value })}
      onClick={() => openMaterials(core)}
    >
      <span className="vqe-opt-label">{t("materials.row")}</span>
      <span>{value}</span>
    </button>
  );
}

/** The gauge with the way to measure a swatch, where the application offers that. */
function GaugeRow() {
  const { core } = useEditor();
  const text = gaugeText(core.t, core.pattern);
  const measure = appCommand(core.props.commands, "chart.measureGauge");
  if (!text || !measure?.enabled) return null;
  return (
    <button type="button" className="vqe-link-row" onClick={measure.run}>
      {text}
    </button>
  );
}

function CraftField({ disabled }: { readonly disabled: boolean }) {
  const { core } = useEditor();
  const t = core.t;
  const p = core.pattern;
  if (isGarmentPiece(p)) {
    return (
      <label className="vqe-field">
        <span className="vqe-opt-label">{t("chart.craft")}</span>
        <input type="text" readOnly value={t("chart.craft.garment")} />
      </label>
    );
  }
  return (
    <label className="vqe-field">
      <span className="vqe-opt-label">{t("chart.craft")}</span>
      <select value={p.craft} disabled={disabled} onChange={(e) => setCraft(core, e.target.value as Craft)}>
        {MENU_CRAFTS.map((c) => (
          <option key={c} value={c}>
            {t(`craft.${c}.name`)}
          </option>
        ))}
      </select>
    </label>
  );
}

/** The Basics tab: size and the whole-chart tools, gauge, title, craft and what the craft is worked on. */
export function ChartBasics({
  sizeOpen,
  setSizeOpen,
}: {
  readonly sizeOpen: boolean;
  readonly setSizeOpen: (open: boolean) => void;
}) {
  const { core } = useEditor();
  const t = core.t;
  const p = core.pattern;
  const editable = canEdit(core);
  const form = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (sizeOpen) form.current?.scrollIntoView?.({ block: "nearest" });
  }, [sizeOpen]);
  const otherSizes = appCommand(core.props.commands, "chart.otherSizes");
  const cellSize = p.craft === "crossStitch" ? null : cellSizeText(t, p);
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
          {otherSizes ? (
            <span className="vqe-command">
              <button type="button" disabled={!otherSizes.enabled} onClick={otherSizes.run}>
                {t("chart.otherSizes")}
              </button>
            </span>
          ) : null}
        </div>
      )}
      <GaugeRow />
      <YarnNeededRow />
      <CommitField
        label={t("chart.titleField")}
        value={p.meta.title}
        disabled={!editable}
        onCommit={(text) => setTitle(core, text)}
      />
      <CraftField disabled={!editable} />
      {KNITTING.has(p.craft) ? (
        <Choice
          label={t("chart.worked")}
          value={p.instructions.knitConstruction ?? "flat"}
          disabled={!editable}
          options={[
            ["flat", t("chart.worked.flat")],
            ["inTheRound", t("chart.worked.inTheRound")],
          ]}
          onChange={(knitConstruction) => setInstructionSetting(core, { knitConstruction }, "history.knitConstruction")}
        />
      ) : null}
      {p.craft === "crossStitch" ? <FabricFields disabled={!editable} /> : null}
      {cellSize ? (
        <p className="vqe-opt-row">
          <span className="vqe-opt-label">{t("chart.yarnGauge")}</span>
          <span>{cellSize}</span>
        </p>
      ) : null}
    </>
  );
}
