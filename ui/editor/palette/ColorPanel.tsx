import { useEffect, useRef, useState } from "react";
import type { PaletteEntry, YarnInfo } from "../../document";
import { useEditor } from "../view-kit/context";
import { useDocumentRevision, useUiState } from "../view-kit/use-store";
import { canEdit } from "../gateway/editability";
import { cellsCount } from "../helpers";
import { CommitField } from "../view-kit/CommitField";
import { startPickInto } from "../tools/tools";
import { ColorCheckAid } from "./ColorCheckAid";
import { ColorEditTab } from "./ColorEditTab";
import { ColorPicker } from "./ColorPicker";
import { metresToYards, yardsToMetres, yarnWithField } from "./entries";
import { beginColorDrag, endColorDrag, previewColor, updateColor } from "./operations";
import { ShadePicker } from "./ShadePicker";
import { addColourToStash, isLibraryColour, stashEntryOfColour, useStashEntries } from "./stash";
import { skeinOffer } from "./skein-offer";
import { SymbolTab } from "./SymbolTab";

type Tab = "yarn" | "color" | "edit" | "symbol";

/** A number field of the yarn details: 0 to 100,000, 0 meaning none. */
function NumberField({
  label,
  value,
  disabled,
  onCommit,
  autoFocus,
}: {
  readonly label: string;
  readonly value: number | undefined;
  readonly disabled: boolean;
  readonly onCommit: (n: number) => void;
  readonly autoFocus?: boolean;
}) {
  return (
    <CommitField
      label={label}
      value={value === undefined ? "" : String(value)}
      disabled={disabled}
      autoFocus={autoFocus}
      onCommit={(text) => {
        const n = text.trim() === "" ? 0 : Number(text);
        if (Number.isFinite(n) && n >= 0 && n <= 100_000) onCommit(n);
      }}
    />
  );
}

/** "In your yarn: {count}" with "Change", which opens My yarn, or "I have this", which adds the shade. */
function StashLine({ entry }: { readonly entry: PaletteEntry }) {
  const { core } = useEditor();
  const t = core.t;
  const entries = useStashEntries(core);
  if (entries === null) return null;
  const held = stashEntryOfColour(core, entry, entries);
  if (!held)
    return (
      <p className="vqe-stash-line">
        <button type="button" onClick={() => addColourToStash(core, entry)}>
          {t("colorPanel.stash.add")}
        </button>
      </p>
    );
  const count =
    held.count === "bitLeft" ? t("colorPanel.stash.bitLeft") : t("colorPanel.stash.skeins", { count: held.count });
  return (
    <p className="vqe-stash-line">
      <span>{t("colorPanel.stash.have", { count })}</span>
      <button type="button" onClick={() => void core.props.commands?.execute("color.myYarn")}>
        {t("colorPanel.stash.change")}
      </button>
    </p>
  );
}

/** The yarn details, each committing at once; lengths show in metres on metric charts. */
function YarnTab({ entry }: { readonly entry: PaletteEntry }) {
  const { core } = useEditor();
  const t = core.t;
  const disabled = !canEdit(core);
  const yarn = entry.yarn;
  const metric = core.pattern.units === "metric";
  const set = (field: keyof YarnInfo, value: string | number) =>
    updateColor(core, entry.key, { yarn: yarnWithField(yarn, field, value) });
  const text = (field: "brand" | "line" | "colorName" | "colorCode", labelKey: string, max: number) => (
    <CommitField
      label={t(labelKey)}
      value={yarn?.[field] ?? ""}
      disabled={disabled}
      maxLength={max}
      onCommit={(v) => set(field, v)}
    />
  );
  const yards = yarn?.yardsPerSkein;
  // Asked for once, by "add the skein size ›" of the materials panel.
  const focusSkein = useRef(core.ui.colorFocusSkein).current;
  useEffect(() => {
    if (core.ui.colorFocusSkein) core.store.set({ colorFocusSkein: false });
  }, [core]);
  return (
    <div className="vqe-color-yarn">
      <p className="vqe-hint">{t("colorPanel.yarnHint")}</p>
      {yarn?.lineId === undefined ? <p>{t("colorPanel.notMatched")}</p> : null}
      {isLibraryColour(core, entry) ? <StashLine entry={entry} /> : null}
      <button type="button" disabled={disabled} onClick={() => core.store.set({ shadePickFor: entry.key })}>
        {t("colorPanel.matchYarn")}
      </button>
      {text("brand", "colorPanel.brand", 80)}
      {text("line", "colorPanel.line", 80)}
      {text("colorName", "colorPanel.colorName", 60)}
      {text("colorCode", "colorPanel.colorNumber", 24)}
      <NumberField
        label={t(metric ? "colorPanel.metres" : "colorPanel.yards")}
        value={yards === undefined ? undefined : metric ? yardsToMetres(yards) : yards}
        disabled={disabled}
        autoFocus={focusSkein}
        onCommit={(n) => set("yardsPerSkein", metric ? metresToYards(n) : n)}
      />
      <NumberField
        label={t("colorPanel.grams")}
        value={yarn?.gramsPerSkein}
        disabled={disabled}
        onCommit={(n) => set("gramsPerSkein", n)}
      />
    </div>
  );
}

/** The exact colour: the picker (one undo step per drag) and picking from the chart. */
function ColorTab({ entry }: { readonly entry: PaletteEntry }) {
  const { core } = useEditor();
  const t = core.t;
  const [dragging, setDragging] = useState(false);
  const matchSkein = skeinOffer(core, entry.key);
  return (
    <div className="vqe-color-exact">
      <p className="vqe-hint">{t("addColor.approximate")}</p>
      <ColorPicker
        value={entry.rgb}
        t={t}
        onDragStart={() => {
          setDragging(true);
          beginColorDrag(core, entry.key);
        }}
        onDragEnd={() => {
          setDragging(false);
          endColorDrag(core);
        }}
        onChange={(rgb) => (dragging ? previewColor(core, entry.key, rgb) : updateColor(core, entry.key, { rgb }))}
      />
      <button
        type="button"
        disabled={!canEdit(core)}
        onClick={() => startPickInto(core, { kind: "recolor", key: entry.key })}
      >
        {t("colorPanel.pickFromChart")}
      </button>
      {matchSkein ? (
        <button type="button" onClick={matchSkein}>
          {t("colorPanel.matchSkein")}
        </button>
      ) : null}
    </div>
  );
}

/** The inspector's page for one palette colour: its yarn, its exact colour, and its name, letter and actions. */
export function ColorPanel() {
  const { core } = useEditor();
  const ui = useUiState(core);
  useDocumentRevision(core.doc);
  const t = core.t;
  const [chosen, setChosen] = useState<Tab>("yarn");
  const entry = ui.colorOpenKey !== null ? core.entry(ui.colorOpenKey) : undefined;
  if (!entry) return null;
  const aid = <ColorCheckAid key={entry.key} colorKey={entry.key} />;
  if (ui.shadePickFor === entry.key)
    return (
      <>
        {aid}
        <ShadePicker colorKey={entry.key} />
      </>
    );
  const replacing = ui.replaceFor === entry.key || ui.mergeFor === entry.key;
  const tabs: Tab[] = [
    ...(entry.yarn?.lineId ? ["yarn", "edit"] : ["yarn", "color", "edit"]),
    ...(core.isAdvanced() ? ["symbol"] : []),
  ] as Tab[];
  const tab: Tab = replacing ? "edit" : tabs.includes(chosen) ? chosen : "yarn";
  const background = core.pattern.craft !== "crossStitch" && core.backgroundKey() === entry.key;
  const pick = (next: Tab) => {
    setChosen(next);
    if (replacing) core.store.set({ replaceFor: null, mergeFor: null });
  };
  const { r, g, b } = entry.rgb;
  // a colour without a letter is named alone, not "Name ()"
  const title = entry.abbrev.trim() ? t("colorPanel.header", { name: entry.name, letter: entry.abbrev }) : entry.name;
  return (
    <section className="vqe-color-panel" aria-label={title}>
      <header>
        <span className="vqe-swatch-block" style={{ background: `rgb(${r} ${g} ${b})` }} />
        <div>
          <strong>{title}</strong>
          <div className="vqe-hint">
            {t("colorPanel.used", { cells: cellsCount(t, core.pattern.craft, core.countOf(entry.key)) })}
            {background ? ` · ${t("palette.background")}` : ""}
          </div>
        </div>
      </header>
      {aid}
      <div role="tablist" aria-label={t("colorPanel.tabs")}>
        {tabs.map((id) => (
          <button key={id} type="button" role="tab" aria-selected={tab === id} onClick={() => pick(id)}>
            {t(`colorPanel.tab.${id}`)}
          </button>
        ))}
      </div>
      <div role="tabpanel">
        {tab === "yarn" ? (
          <YarnTab entry={entry} />
        ) : tab === "color" ? (
          <ColorTab entry={entry} />
        ) : tab === "symbol" ? (
          <SymbolTab entry={entry} />
        ) : (
          <ColorEditTab entry={entry} />
        )}
      </div>
    </section>
  );
}
