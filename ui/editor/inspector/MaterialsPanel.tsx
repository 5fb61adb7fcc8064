import { useEffect, useRef, useState } from "react";
import { setFiletYarnAmount, setGauge, type PaletteEntry } from "../../document";
import {
  readProjectHours,
  yardsPerCellFromSwatch,
  type ChartMaterials,
  type MaterialsRow,
  type StashCount,
} from "../../yarn";
import { useEditor } from "../view-kit/context";
import { useUiState } from "../view-kit/use-store";
import { Choice } from "../view-kit/option-rows";
import { accessCanEdit, canEdit } from "../gateway/editability";
import { performCommand } from "../gateway/run";
import { cellsCount, cellsNoun, entryYarnCode } from "../helpers";
import { openColourAtSkeinSize } from "../tools/colors";
import { useYarnLine as matchAllToLine, type YarnLineResult } from "../palette/operations";
import type { EditorCore } from "../core/core";
import { appCommand } from "./app-command";
import { CostSection, MoneySection, PriceField, RowCost, TimeSection } from "./MaterialsCost";
import {
  aboutLength,
  gaugeToSet,
  matchableLines,
  materialsLibrary,
  perCellText,
  useChartMaterials,
  usesYarn,
} from "./materials-model";
import "./materials.css";

/** A swatch figure is new only when it differs from the chart's by more than this. */
const SWATCH_CHANGE = 1e-9;

type Source = "typical" | "swatch";

/** A typed number, with a comma taken as the decimal point; NaN when it is not one. */
const typedNumber = (text: string): number => (text.trim() === "" ? NaN : Number(text.trim().replace(",", ".")));

function Chip({ entry }: { readonly entry: PaletteEntry }) {
  const { r, g, b } = entry.rgb;
  return <span className="vqe-materials-chip" style={{ background: `rgb(${r}, ${g}, ${b})` }} aria-hidden="true" />;
}

/** Some colour has a letter: the rows keep a column for them. */
const hasLetters = (model: ChartMaterials) => model.rows.some((row) => row.entry.abbrev !== "");

function rowName(core: EditorCore, entry: PaletteEntry): string {
  if (core.pattern.craft === "filet") return core.t("materials.filetYarn");
  return entry.name.trim() === "" ? core.t("materials.unknownColor") : entry.name;
}

/** Diamond painting and the bead crafts: cells, and grams where the bead size is known. */
function CountsList({ model }: { readonly model: ChartMaterials }) {
  const { core } = useEditor();
  const t = core.t;
  return (
    <>
      <ul className="vqe-materials-rows" data-letters={hasLetters(model) || undefined}>
        {model.rows.map((row) => (
          <li key={row.entry.key}>
            <Chip entry={row.entry} />
            <span className="vqe-materials-abbrev">{row.entry.abbrev}</span>
            <span className="vqe-materials-name">{rowName(core, row.entry)}</span>
            <span className="vqe-materials-facts">
              {cellsCount(t, core.pattern.craft, row.cells)}
              {row.grams !== undefined ? ` · ${t("materials.grams", { n: Math.round(row.grams) })}` : ""}
            </span>
          </li>
        ))}
      </ul>
      {model.rows.every((row) => row.grams === undefined) ? (
        <p className="vqe-opt-hint">{t("materials.beadSizeHint")}</p>
      ) : null}
    </>
  );
}

/** "I used [12] [yd] of yarn for [400] stitches": written into the gauge on leaving a field or Enter. */
function SwatchForm({ disabled }: { readonly disabled: boolean }) {
  const { core } = useEditor();
  const t = core.t;
  const [amount, setAmount] = useState("");
  const [unit, setUnit] = useState<"yards" | "meters">(core.pattern.units === "metric" ? "meters" : "yards");
  const [count, setCount] = useState("");
  const commit = () => {
    const yarnUsed = typedNumber(amount);
    const cells = typedNumber(count);
    if (!(yarnUsed > 0) || !(cells > 0)) return;
    const yardsPerCell = yardsPerCellFromSwatch({ yarnUsed, unit, cells });
    const gauge = gaugeToSet(core.pattern);
    const current = core.pattern.gauge?.yardsPerCell;
    if (!gauge || (current !== undefined && Math.abs(current - yardsPerCell) <= SWATCH_CHANGE)) return;
    performCommand(core, setGauge({ ...gauge, yardsPerCell }), t("materials.history.swatch"));
  };
  const onKey = (e: React.KeyboardEvent) => {
    if (e.key === "Enter") commit();
  };
  return (
    <p className="vqe-materials-swatch">
      <span>{t("materials.swatch.used")}</span>
      <input
        type="text"
        inputMode="decimal"
        aria-label={t("materials.swatch.amount")}
        value={amount}
        disabled={disabled}
        onChange={(e) => setAmount(e.target.value)}
        onBlur={commit}
        onKeyDown={onKey}
      />
      <select
        aria-label={t("materials.swatch.unit")}
        value={unit}
        disabled={disabled}
        onChange={(e) => setUnit(e.target.value as "yards" | "meters")}
      >
        <option value="yards">{t("materials.yd")}</option>
        <option value="meters">{t("materials.m")}</option>
      </select>
      <span>{t("materials.swatch.ofYarn")}</span>
      <span>{t("materials.swatch.for")}</span>
      <input
        type="text"
        inputMode="numeric"
        aria-label={t("materials.swatch.count", { cellsPlural: cellsNoun(t, core.pattern.craft) })}
        value={count}
        disabled={disabled}
        onChange={(e) => setCount(e.target.value)}
        onBlur={commit}
        onKeyDown={onKey}
      />
      <span>{cellsNoun(t, core.pattern.craft)}</span>
    </p>
  );
}

/** A whole-number field committed on leaving it or Enter, when the number is in range and new. */
function WholeField({
  label,
  value,
  max,
  disabled,
  onCommit,
}: {
  readonly label: string;
  readonly value: number | undefined;
  readonly max: number;
  readonly disabled: boolean;
  readonly onCommit: (n: number) => void;
}) {
  const [text, setText] = useState(value === undefined ? "" : String(value));
  useEffect(() => setText(value === undefined ? "" : String(value)), [value]);
  const commit = () => {
    const n = typedNumber(text);
    if (Number.isInteger(n) && n >= 0 && n <= max && n !== value) onCommit(n);
  };
  return (
    <label className="vqe-field">
      <span className="vqe-opt-label">{label}</span>
      <input
        type="text"
        inputMode="numeric"
        value={text}
        disabled={disabled}
        onChange={(e) => setText(e.target.value)}
        onBlur={commit}
        onKeyDown={(e) => e.key === "Enter" && commit()}
      />
    </label>
  );
}

function MeasureButton() {
  const { core } = useEditor();
  const measure = appCommand(core.props.commands, "chart.measureGauge");
  if (!measure) return null;
  const disabled = !measure.enabled || !canEdit(core);
  return (
    <span className="vqe-command">
      <button type="button" disabled={disabled} onClick={measure.run}>
        {core.t("materials.measure")}
      </button>
      {measure.reasonKey ? <span className="vqe-reason">{core.t(measure.reasonKey)}</span> : null}
    </span>
  );
}

function WasteRow({ model, disabled }: { readonly model: ChartMaterials; readonly disabled: boolean }) {
  const { core } = useEditor();
  const t = core.t;
  const [open, setOpen] = useState(false);
  if (!open) {
    return (
      <button type="button" className="vqe-link-row" disabled={disabled} onClick={() => setOpen(true)}>
        {t("materials.changeWaste")}
      </button>
    );
  }
  return (
    <WholeField
      label={t("materials.waste")}
      value={model.wastePercent}
      max={100}
      disabled={disabled}
      onCommit={(wastePercent) => {
        const gauge = gaugeToSet(core.pattern);
        if (gauge) performCommand(core, setGauge({ ...gauge, wastePercent }), t("materials.history.waste"));
      }}
    />
  );
}

function typicalLabel(core: EditorCore, weight: string): string {
  const t = core.t;
  const craft = core.pattern.craft;
  const vars = { weight: t(`materials.weight.${weight}`), craft: t(`craft.${craft}.short`).toLowerCase() };
  const stitch = core.pattern.instructions.rowStitch;
  if ((craft === "graphghan" || craft === "tapestry") && stitch !== undefined && stitch !== "sc") {
    return t("materials.typicalLabelStitch", { ...vars, stitch: t(`materials.stitch.${stitch}`) });
  }
  return t("materials.typicalLabel", vars);
}

/** Where the amounts come from: typical figures, the user's swatch, or filet's skeins set by hand. */
function AmountSection({
  model,
  onSource,
  disabled,
}: {
  readonly model: ChartMaterials;
  readonly onSource: (source: Source) => void;
  readonly disabled: boolean;
}) {
  const { core } = useEditor();
  const t = core.t;
  const p = core.pattern;
  const cross = p.craft === "crossStitch";
  const waste = model.wastePercent;
  if (p.craft === "filet") {
    return (
      <section className="vqe-materials-section" aria-label={t("materials.howMuch")}>
        <h3>{t("materials.howMuch")}</h3>
        <p className="vqe-panel-note">{t("materials.filetNote")}</p>
        <WholeField
          label={t("materials.filetSkeins")}
          value={model.rows[0]?.setByYou ? model.rows[0].skeins : undefined}
          max={100_000}
          disabled={disabled}
          onCommit={(n) => performCommand(core, setFiletYarnAmount(n), t("materials.history.filet"))}
        />
      </section>
    );
  }
  const typicalShown = model.source?.kind === "typical" || model.source?.kind === "typicalFloss";
  const switchShown = cross || (model.typicalAvailable !== null && model.weight !== null);
  return (
    <section className="vqe-materials-section" aria-label={t("materials.howMuch")}>
      {model.invalidStrandKeys.length > 0 ? <p className="vqe-reason">{t("materials.invalidStrands")}</p> : null}
      <h3>{t("materials.howMuch")}</h3>
      {cross ? <p className="vqe-panel-note">{t("materials.crossScope")}</p> : null}
      {switchShown ? (
        <Choice
          label={t("materials.source")}
          value={typicalShown ? "typical" : "swatch"}
          options={[
            ["typical", t("materials.source.typical")],
            ["swatch", t("materials.source.swatch")],
          ]}
          onChange={onSource}
        />
      ) : null}
      {typicalShown && model.source ? (
        <>
          <p>
            {t("materials.estimate")}{" "}
            {model.source.kind === "typicalFloss"
              ? t("materials.typicalFloss", { count: model.source.fabricCount, waste })
              : t("materials.typicalLine", {
                  label: typicalLabel(core, model.source.weight),
                  perCell: perCellText(t, p, model.source.yardsPerCell),
                  waste,
                })}
          </p>
          <MeasureButton />
        </>
      ) : (
        <>
          <p className="vqe-panel-note">
            {model.swatchYardsPerCell === null
              ? t("materials.swatch.lead")
              : t("materials.swatch.about", { perCell: perCellText(t, p, model.swatchYardsPerCell), waste })}
          </p>
          <SwatchForm disabled={disabled} />
        </>
      )}
      <WasteRow model={model} disabled={disabled} />
    </section>
  );
}

/** "Use yarn from" with its line chooser and "Match all colors", and what the match did. */
function LinesRow({ disabled }: { readonly disabled: boolean }) {
  const { core } = useEditor();
  const ui = useUiState(core);
  const t = core.t;
  const library = materialsLibrary(core);
  const lines = matchableLines(library);
  const usedMost = (): string => {
    const uses = new Map<string, number>();
    for (const entry of core.pattern.palette) {
      const id = entry.yarn?.lineId;
      if (id !== undefined && lines.some((line) => line.id === id)) uses.set(id, (uses.get(id) ?? 0) + 1);
    }
    const top = [...uses].sort((a, b) => b[1] - a[1])[0];
    return top?.[0] ?? lines[0]?.id ?? "";
  };
  const [lineId, setLineId] = useState(usedMost);
  const [result, setResult] = useState<YarnLineResult | null>(null);
  const chooser = useRef<HTMLSelectElement>(null);
  useEffect(() => {
    if (!ui.materialsFocusLine) return;
    chooser.current?.scrollIntoView?.({ block: "nearest" });
    chooser.current?.focus();
    core.store.set({ materialsFocusLine: false });
  }, [core, ui.materialsFocusLine]);
  if (lines.length === 0) return <p className="vqe-reason">{t("materials.useYarnFrom.noLines")}</p>;
  return (
    <div className="vqe-materials-lines">
      <label className="vqe-field">
        <span className="vqe-opt-label">{t("materials.useYarnFrom")}</span>
        <select ref={chooser} value={lineId} disabled={disabled} onChange={(e) => setLineId(e.target.value)}>
          {lines.map((line) => (
            <option key={line.id} value={line.id}>
              {t("materials.lineOption", { line: line.fullName, weight: t(`materials.weight.${line.weight}`) })}
            </option>
          ))}
        </select>
      </label>
      <span className="vqe-command">
        <button type="button" disabled={disabled} onClick={() => setResult(matchAllToLine(core, lineId, library))}>
          {t("materials.matchAll")}
        </button>
      </span>
      {result ? (
        <p role="status">
          {t("toast.yarnLine", { count: result.matched, line: result.line })}
          {result.merged > 0 ? ` ${t("toast.yarnLineMerged", { count: result.merged })}` : ""}{" "}
          {t("materials.approximate")}
        </p>
      ) : null}
    </div>
  );
}

const haveText = (core: EditorCore, have: StashCount) =>
  have === "bitLeft" ? core.t("materials.haveBit") : core.t("materials.have", { n: have });

/** The facts of a row: skeins (or the length), the stock, what to buy and the lots. */
function factsOf(core: EditorCore, row: MaterialsRow, stashInUse: boolean): string {
  const t = core.t;
  const facts: string[] = [];
  const owns = row.have !== undefined && row.have !== 0;
  if (row.skeins === undefined) {
    if (row.yards !== undefined) facts.push(aboutLength(t, core.pattern, row.yards));
    if (owns) facts.push(haveText(core, row.have!));
  } else {
    facts.push(t(row.setByYou ? "materials.skeinsSetByYou" : "materials.skeins", { count: row.skeins }));
    if (stashInUse && !owns) facts.push(t("materials.toBuy"));
    else if (stashInUse) {
      facts.push(haveText(core, row.have!));
      if (row.toBuy) facts.push(t("materials.buy", { n: row.toBuy }));
    }
  }
  if (row.lots?.length === 1) facts.push(t("materials.lot", { lot: row.lots[0].lot }));
  else if (row.lots?.length) facts.push(t("materials.lots", { lots: row.lots.map((lot) => lot.lot).join(", ") }));
  return facts.join(" · ");
}

const AND = new Intl.ListFormat("en", { type: "conjunction" });

/** The dye-lot warning of a row short of one lot. */
function lotWarning(core: EditorCore, row: MaterialsRow): string | null {
  const check = row.lotCheck;
  if (!check?.warn) return null;
  const t = core.t;
  const holdings = [
    ...check.lots.map((held) => t("materials.lotHolding", { n: held.skeins, lot: held.lot })),
    ...(check.unlabelled > 0 ? [t("materials.lotNone", { n: check.unlabelled })] : []),
  ];
  const same = check.lots.length === 1 && check.unlabelled === 0 ? "yes" : "no";
  const vars = { need: check.need, have: AND.format(holdings), buy: check.buyMore, lot: check.bestLot ?? "", same };
  return t(check.status === "short" ? "materials.lotShort" : "materials.lotSplit", vars);
}

function YarnRow({
  row,
  model,
  disabled,
}: {
  readonly row: MaterialsRow;
  readonly model: ChartMaterials;
  readonly disabled: boolean;
}) {
  const { core } = useEditor();
  const name = rowName(core, row.entry);
  const code = core.pattern.craft === "filet" ? "" : entryYarnCode(row.entry, materialsLibrary(core));
  const warning = lotWarning(core, row);
  const known = core.entry(row.entry.key) !== undefined;
  return (
    <li>
      <Chip entry={row.entry} />
      <span className="vqe-materials-abbrev">{row.entry.abbrev}</span>
      <span className="vqe-materials-name">
        {name}
        {code ? <span className="vqe-materials-code"> {code}</span> : null}
        <RowCost row={row} model={model} />
      </span>
      <span className="vqe-materials-facts">{factsOf(core, row, model.stashInUse)}</span>
      {row.yards !== undefined && row.skeins === undefined && known ? (
        <button type="button" className="vqe-link-row" onClick={() => openColourAtSkeinSize(core, row.entry.key)}>
          {core.t("materials.addSkeinSize")}
        </button>
      ) : null}
      <PriceField row={row} name={name} disabled={disabled} />
      {warning ? <p className="vqe-reason">{warning}</p> : null}
    </li>
  );
}

function YarnSection({ model, disabled }: { readonly model: ChartMaterials; readonly disabled: boolean }) {
  const { core } = useEditor();
  const t = core.t;
  const myYarn = appCommand(core.props.commands, "color.myYarn");
  const noSkeins =
    model.rows.some((row) => row.yards !== undefined) && model.rows.every((row) => row.skeins === undefined);
  const percent = core.props.materials?.stashSettings().bitLeftPercent;
  return (
    <section className="vqe-materials-section" aria-label={t("materials.yarn")}>
      <h3>
        {t("materials.yarn")}
        {model.totalSkeins > 0 ? <span> · {t("materials.total", { count: model.totalSkeins })}</span> : null}
      </h3>
      {usesYarn(core.pattern.craft) && core.pattern.craft !== "filet" ? <LinesRow disabled={disabled} /> : null}
      {noSkeins ? <p className="vqe-opt-hint">{t("materials.addSkeinSizes")}</p> : null}
      <ul className="vqe-materials-rows" data-letters={hasLetters(model) || undefined}>
        {model.rows.map((row) => (
          <YarnRow key={row.entry.key} row={row} model={model} disabled={disabled} />
        ))}
      </ul>
      {model.usesBitLeft && percent !== undefined ? (
        <p className="vqe-opt-hint">{t("materials.bitLeft", { percent })}</p>
      ) : null}
      {myYarn ? (
        <span className="vqe-command">
          <button type="button" disabled={!myYarn.enabled} onClick={myYarn.run}>
            {t("materials.manageYarn")}
          </button>
        </span>
      ) : null}
    </section>
  );
}

/** "Materials and cost": how much yarn the chart needs per colour, where the amounts come from, and the stash. */
export function MaterialsPanel() {
  const { core } = useEditor();
  const t = core.t;
  const [prefer, setPrefer] = useState<Source | null>(null);
  const [timeOpen, setTimeOpen] = useState(() => readProjectHours(core.pattern) !== undefined);
  const result = useChartMaterials(core, prefer, true, timeOpen);
  const disabled = !canEdit(core);
  let body: React.ReactNode;
  if ("failed" in result) body = <p className="vqe-reason">{t("materials.failed")}</p>;
  else if (result.model.rows.length === 0) body = <p className="vqe-opt-hint">{t("materials.noColors")}</p>;
  else if (result.model.kind === "countsOnly") body = <CountsList model={result.model} />;
  else {
    body = (
      <>
        <AmountSection model={result.model} onSource={setPrefer} disabled={disabled} />
        <YarnSection model={result.model} disabled={disabled} />
        <CostSection model={result.model} />
        <TimeSection model={result.model} open={timeOpen} onOpen={() => setTimeOpen(true)} disabled={disabled} />
        <MoneySection disabled={disabled} />
      </>
    );
  }
  return (
    <section className="vqe-materials" aria-labelledby="vqe-materials-title">
      <h2 id="vqe-materials-title">{t("materials.title")}</h2>
      {!accessCanEdit(core) ? (
        <p className="vqe-reason">{core.props.readOnlyMessage ?? t("toast.readOnlyEdit")}</p>
      ) : null}
      {body}
    </section>
  );
}
