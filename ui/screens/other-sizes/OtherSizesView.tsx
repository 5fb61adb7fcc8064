import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { ChartLimits, type Pattern } from "../../document";
import type { OutlineFont } from "../../fonts";
import { Button, PrimaryButton, SegmentedControl, Spinner } from "../../shell/components";
import { DialogFrame } from "../../shell/overlays";
import type { Translate } from "../../shell/text";
import {
  cacheKey,
  canMake,
  choiceGrid,
  computeOtherSize,
  type ChoiceGrid,
  type Fit,
  type OtherSize,
  type SizeChoice,
} from "./compute";
import { cardFacts, cardName, cardState, cellsText, chartYarnFact, type CardState } from "./facts";
import { saveSizeSetToFolder, setTitle, sizeFileName, type SaveSetOptions } from "./files";
import { ChartPicture, ChartPreviewButton } from "./preview";
import { multiSizePresets, type MultiSizeSettings } from "./settings";
import "./other-sizes.css";

/** The most files one folder grant of the set may write: the selection stops there. */
export const MAX_SET_FILES = 24;

export interface OtherSizesChart {
  readonly pattern: Pattern;
  /** The tab's name. */
  readonly name: string;
  readonly path: string | null;
  /** The key filled around the design. */
  readonly background: number;
}

export interface OtherSizesViewProps {
  readonly chart: OtherSizesChart | null;
  readonly settings: MultiSizeSettings;
  readonly metric: boolean;
  readonly advanced: boolean;
  /** The outline fonts of the chart's lettering that could be opened. */
  readonly loadFonts: (chart: Pattern) => Promise<ReadonlyMap<string, OutlineFont>>;
  readonly downloadedMin: (fontId: string) => number | null;
  readonly files: SaveSetOptions["files"];
  readonly encode: SaveSetOptions["encode"];
  readonly dirname: (path: string) => string;
  readonly basename: (path: string) => string;
  readonly openChart: (path: string) => void;
  readonly log: {
    info(event: string, fields?: Readonly<Record<string, unknown>>): void;
    warn(event: string, fields?: Readonly<Record<string, unknown>>): void;
  };
  readonly t: Translate;
  readonly onClose: () => void;
}

type Unit = "in" | "cm" | "cells";

interface CustomForm {
  readonly w: string;
  readonly h: string;
  readonly unit: Unit;
}

interface Card {
  readonly choice: SizeChoice;
  readonly target: ChoiceGrid | null;
  readonly state: CardState;
}

const positive = (text: string): number | null => {
  const value = Number(text.trim().replace(",", "."));
  return text.trim() !== "" && Number.isFinite(value) && value > 0 ? value : null;
};

/** The choice the custom form adds, or why it cannot: a side missing, or more cells than a chart may have. */
function formChoice(form: CustomForm, id: string): { choice: SizeChoice } | { reason: "missing" | "tooBig" } {
  const w = positive(form.w);
  const h = positive(form.h);
  if (w === null || h === null) return { reason: "missing" };
  if (form.unit !== "cells") return { choice: { id, label: "", size: { width: w, length: h, unit: form.unit } } };
  const cols = Math.max(1, Math.round(w));
  const rows = Math.max(1, Math.round(h));
  if (cols > ChartLimits.maxCols || rows > ChartLimits.maxRows) return { reason: "tooBig" };
  return { choice: { id, label: "", cells: { cols, rows } } };
}

/** The kept results of one chart: a new store whenever the chart changes. */
function useResultStore(pattern: Pattern | null) {
  const store = useRef<{ pattern: Pattern | null; results: Map<string, OtherSize>; failed: Set<string> }>({
    pattern,
    results: new Map(),
    failed: new Set(),
  });
  if (store.current.pattern !== pattern) store.current = { pattern, results: new Map(), failed: new Set() };
  return store.current;
}

/**
 * The Make other sizes dialog over a chart: the size chips and the custom
 * size form, one card per chosen size with its picture and facts, the fit,
 * and Make, which writes every size that can be made into a folder.
 */
export function OtherSizesView(props: OtherSizesViewProps) {
  const { chart, settings, t, log } = props;
  const pattern = chart?.pattern ?? null;
  const presets = useMemo(() => multiSizePresets(settings.presetIds), [settings.presetIds]);
  const [custom, setCustom] = useState<readonly SizeChoice[]>([]);
  const [selected, setSelected] = useState<readonly string[]>(() => presets.slice(0, 3).map((p) => p.id));
  const [fit, setFit] = useState<Fit>("stretch");
  const [fonts, setFonts] = useState<{ pattern: Pattern; fonts: ReadonlyMap<string, OutlineFont> } | null>(null);
  const [, setRevision] = useState(0);
  const [large, setLarge] = useState<string | null>(null);
  const [progress, setProgress] = useState<{ done: number; total: number } | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [saved, setSaved] = useState<readonly string[] | null>(null);
  const [form, setForm] = useState<CustomForm | null>(null);
  const store = useResultStore(pattern);
  const background = chart?.background ?? 0;
  const choices = useMemo(() => [...presets, ...custom], [presets, custom]);
  const full = selected.length >= MAX_SET_FILES;

  // The chart's lettering fonts, loaded again for each chart; nothing is worked out until they are.
  useEffect(() => {
    if (!pattern) return;
    let live = true;
    void props.loadFonts(pattern).then(
      (loaded) => live && setFonts({ pattern, fonts: loaded }),
      () => live && setFonts({ pattern, fonts: new Map() }),
    );
    return () => {
      live = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- loaded once per chart
  }, [pattern]);
  const loadedFonts = fonts && fonts.pattern === pattern ? fonts.fonts : null;

  // Made on every draw: the kept results change under the same inputs, and the revision redraws.
  const cards: Card[] = !pattern
    ? []
    : choices
        .filter((choice) => selected.includes(choice.id))
        .map((choice) => {
          let target: ChoiceGrid | null;
          try {
            target = choiceGrid(pattern, choice);
          } catch {
            target = null;
          }
          const key = cacheKey(choice, fit, background);
          // A choice without a grid is left to its turn, which fails, logs why and marks it failed.
          const failed = store.failed.has(key);
          const state: CardState = target
            ? cardState(pattern, target, settings, store.results.get(key)?.result, failed)
            : { kind: failed ? "failed" : "computing" };
          return { choice, target, state };
        });

  // The first size not worked out yet, in a timer turn of its own so that the dialog keeps answering; each result
  // draws the dialog again and starts the next, and any change cancels the turn pending.
  const pending = cards.find((card) => card.state.kind === "computing")?.choice ?? null;
  useEffect(() => {
    if (!pattern || !loadedFonts || !pending) return;
    let cancelled = false;
    const timer = setTimeout(() => {
      if (cancelled) return;
      const key = cacheKey(pending, fit, background);
      try {
        store.results.set(
          key,
          computeOtherSize(pattern, pending, {
            fit,
            background,
            fonts: loadedFonts,
            detailWarnShare: settings.detailWarnShare,
            downloadedMin: props.downloadedMin,
          }),
        );
      } catch (failure) {
        log.warn("sizes.compute.failed", { error: String(failure) });
        store.failed.add(key);
      }
      setRevision((n) => n + 1);
    }, 0);
    return () => {
      cancelled = true;
      clearTimeout(timer);
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the store and the callbacks follow the chart and the props
  }, [pattern, loadedFonts, pending, fit, background, settings]);

  const makeable = cards.flatMap((card) =>
    card.state.kind === "done" && canMake(card.state.result) && card.target
      ? [{ choice: card.choice, target: card.target, result: card.state.result }]
      : [],
  );
  const saving = progress !== null;
  const computing = cards.some((card) => card.state.kind === "computing");

  const toggle = (id: string) => {
    setSelected((now) => (now.includes(id) ? now.filter((s) => s !== id) : [...now, id]));
  };

  const make = async () => {
    if (!chart || saving || makeable.length === 0) return;
    const title = setTitle(chart.pattern.meta.title, chart.name, t);
    const names = makeable.map((size) => sizeFileName(title, size, t));
    setError(null);
    setSaved(null);
    setProgress({ done: 0, total: makeable.length });
    try {
      const paths = await saveSizeSetToFolder(makeable, names, {
        files: props.files,
        title: t("sizes.pickFolder"),
        encode: props.encode,
        ...(chart.path ? { defaultFolder: props.dirname(chart.path) } : {}),
        onProgress: (done, total) => setProgress({ done, total }),
      });
      if (paths) {
        log.info("sizes.made", { count: paths.length, fit });
        setSaved(paths);
      }
    } catch (failure) {
      log.warn("sizes.failed", { error: String(failure) });
      setError(t("sizes.saveFailed"));
    } finally {
      setProgress(null);
    }
  };

  const addCustom = () => {
    if (!form) return;
    const made = formChoice(form, `custom-${custom.length + 1}`);
    if (!("choice" in made) || full) return;
    setCustom([...custom, made.choice]);
    setSelected([...selected, made.choice.id]);
    setForm(null);
  };

  const nameOf = (choice: SizeChoice) => cardName(choice, props.metric, t);
  const largeCard = large === null ? null : cards.find((card) => card.choice.id === large);
  const largePicture =
    large === "current" && pattern
      ? { name: t("sizes.thisChart"), pattern }
      : largeCard?.state.kind === "done"
        ? { name: nameOf(largeCard.choice), pattern: largeCard.state.result.pattern }
        : null;

  const footer = (
    <>
      <span className="vq-msizes__summary" role="status" aria-live="polite">
        {saving ? (
          <>
            <Spinner /> {t("sizes.saving", progress)}
          </>
        ) : computing ? (
          <>
            <Spinner /> {t("sizes.rowsChecking")}
          </>
        ) : selected.length === 0 ? (
          t("sizes.none")
        ) : null}
      </span>
      <Button variant="ghost" onClick={props.onClose}>
        {t("sizes.cancel")}
      </Button>
      <PrimaryButton icon="folder-down" disabled={saving || makeable.length === 0} onClick={() => void make()}>
        {t("sizes.make", { count: makeable.length })}
      </PrimaryButton>
    </>
  );

  return (
    <DialogFrame
      title={t("sizes.title")}
      size="lg"
      onClose={props.onClose}
      closeLabel={t("a11y.dialogClose")}
      footer={<div className="vq-seller__footer">{footer}</div>}
      className="vq-seller vq-msizes"
      body="fit"
    >
      <div className="vq-msizes__scroll">
        <div className="vq-msizes__chips" role="group" aria-label={t("sizes.sizes")}>
          {error ? (
            <div className="vq-msizes__notice vq-msizes__notice--danger" role="alert">
              <p>{error}</p>
              <Button size="sm" onClick={() => setError(null)}>
                {t("sizes.dismiss")}
              </Button>
            </div>
          ) : null}
          {saved ? (
            <div className="vq-msizes__notice" role="status">
              <p>{t("sizes.done", { count: saved.length })}</p>
              <div className="vq-msizes__opens">
                {saved.map((path) => (
                  <Button
                    key={path}
                    size="sm"
                    onClick={() => {
                      props.onClose();
                      props.openChart(path);
                    }}
                  >
                    {t("sizes.open", { name: props.basename(path) })}
                  </Button>
                ))}
              </div>
            </div>
          ) : null}
          {choices.map((choice) => {
            const on = selected.includes(choice.id);
            return (
              <Button
                key={choice.id}
                size="sm"
                className="vq-msizes__chip"
                active={on}
                icon={on ? "check" : undefined}
                disabled={saving || (!on && full)}
                onClick={() => toggle(choice.id)}
              >
                {nameOf(choice)}
              </Button>
            );
          })}
          {form ? (
            <CustomSizeForm
              form={form}
              advanced={props.advanced}
              full={full}
              t={t}
              onChange={setForm}
              onAdd={addCustom}
              onClose={() => setForm(null)}
            />
          ) : (
            <Button
              size="sm"
              className="vq-msizes__chip"
              icon="plus"
              disabled={saving || full}
              onClick={() => setForm({ w: "", h: "", unit: props.metric ? "cm" : "in" })}
            >
              {t("sizes.custom")}
            </Button>
          )}
          {full ? <p className="vq-seller__note">{t("sizes.selectionFull", { max: MAX_SET_FILES })}</p> : null}
        </div>
        {pattern ? (
          <div className="vq-msizes__cards">
            <section className="vq-msizes__card vq-msizes__card--current" aria-label={t("sizes.thisChart")}>
              <h3 className="vq-msizes__name">{t("sizes.thisChart")}</h3>
              <p className="vq-msizes__dims">{cellsText(pattern.grid, t)}</p>
              <ChartPreviewButton
                pattern={pattern}
                label={t("sizes.enlarge", { name: t("sizes.thisChart") })}
                onOpen={() => setLarge("current")}
              />
              <ul className="vq-msizes__facts">
                {chartYarnFact(pattern, t) ? <li>{chartYarnFact(pattern, t)}</li> : null}
              </ul>
            </section>
            {cards.map((card) => (
              <SizeCard
                key={card.choice.id}
                card={card}
                name={nameOf(card.choice)}
                t={t}
                onOpen={() => setLarge(card.choice.id)}
              />
            ))}
          </div>
        ) : null}
        <div className="vq-msizes__bar">
          <p className="vq-seller__note">{pattern ? gaugeNote(pattern, cards[0]?.target ?? null, t) : null}</p>
          <div className="vq-msizes__keep">
            <span aria-hidden="true">{t("sizes.keep")}</span>
            <SegmentedControl
              label={t("sizes.keep")}
              value={fit}
              options={[
                { value: "stretch" as const, label: t("sizes.keep.stretch") },
                { value: "pad" as const, label: t("sizes.keep.pad") },
              ]}
              onChange={setFit}
            />
          </div>
        </div>
      </div>
      {largePicture ? (
        <LargeView name={largePicture.name} pattern={largePicture.pattern} t={t} onClose={() => setLarge(null)} />
      ) : null}
    </DialogFrame>
  );
}

/** Where the sizes' cells come from: the fabric's count, the chart's gauge, or a typical one. */
function gaugeNote(pattern: Pattern, first: ChoiceGrid | null, t: Translate): string {
  if (pattern.craft === "crossStitch")
    return t("sizes.gaugeFabric", { count: pattern.fabric && pattern.fabric.count > 0 ? pattern.fabric.count : 14 });
  const typical = first?.basis === "typical";
  const note =
    typical || !pattern.gauge
      ? t("sizes.gaugeTypical")
      : t("sizes.gauge", { stitches: pattern.gauge.stitchesPer4in, rows: pattern.gauge.rowsPer4in });
  return typical ? `${note} ${t("sizes.gauge.set")}` : note;
}

function SizeCard(props: {
  readonly card: Card;
  readonly name: string;
  readonly t: Translate;
  readonly onOpen: () => void;
}) {
  const { card, t } = props;
  const facts = cardFacts(card.state, t);
  return (
    <section className="vq-msizes__card" aria-label={props.name}>
      <h3 className="vq-msizes__name">{props.name}</h3>
      <p className="vq-msizes__dims">{card.target ? cellsText(card.target, t) : null}</p>
      {card.state.kind === "done" ? (
        <ChartPreviewButton
          pattern={card.state.result.pattern}
          label={t("sizes.enlarge", { name: props.name })}
          onOpen={props.onOpen}
        />
      ) : (
        <div className="vq-msizes__placeholder" aria-hidden="true" />
      )}
      <ul className="vq-msizes__facts">
        {card.state.kind === "computing" ? (
          <li>
            <Spinner /> {t("sizes.rowsChecking")}
          </li>
        ) : null}
        {facts.map((fact) => (
          <li
            key={fact.text}
            className={
              fact.tone === "bad"
                ? "vq-msizes__bad"
                : fact.tone === "ok"
                  ? "vq-msizes__ok"
                  : fact.tone === "note"
                    ? "vq-seller__note"
                    : undefined
            }
          >
            {fact.text}
          </li>
        ))}
      </ul>
    </section>
  );
}

function CustomSizeForm(props: {
  readonly form: CustomForm;
  readonly advanced: boolean;
  readonly full: boolean;
  readonly t: Translate;
  readonly onChange: (form: CustomForm) => void;
  readonly onAdd: () => void;
  readonly onClose: () => void;
}) {
  const { form, t } = props;
  const made = formChoice(form, "");
  const tooBig = "reason" in made && made.reason === "tooBig";
  const units: Unit[] = props.advanced ? ["in", "cm", "cells"] : ["in", "cm"];
  return (
    <div className="vq-msizes__form">
      {(["w", "h"] as const).map((side) => (
        <label key={side}>
          {t(side === "w" ? "sizes.custom.width" : "sizes.custom.length")}
          <input
            className="vq-input vq-msizes__number"
            inputMode="decimal"
            value={form[side]}
            onChange={(event) => props.onChange({ ...form, [side]: event.target.value })}
          />
        </label>
      ))}
      <label>
        {t("sizes.custom.unit")}
        <select
          className="vq-input"
          value={form.unit}
          onChange={(event) => props.onChange({ ...form, unit: event.target.value as Unit })}
        >
          {units.map((unit) => (
            <option key={unit} value={unit}>
              {t(unit === "cells" ? "sizes.custom.cells" : `sizes.unit.${unit}`)}
            </option>
          ))}
        </select>
      </label>
      <Button size="sm" disabled={!("choice" in made) || props.full} onClick={props.onAdd}>
        {t("sizes.custom.add.button")}
      </Button>
      <Button size="sm" variant="ghost" icon="x" aria-label={t("sizes.custom.close")} onClick={props.onClose} />
      {tooBig ? <p className="vq-msizes__bad">{t("sizes.custom.cellsTooBig", { max: ChartLimits.maxCols })}</p> : null}
    </div>
  );
}

function LargeView(props: {
  readonly name: string;
  readonly pattern: Pattern;
  readonly t: Translate;
  readonly onClose: () => void;
}) {
  const { t } = props;
  const close = useRef<HTMLButtonElement>(null);
  useEffect(() => close.current?.focus(), []);
  // Escape closes this view alone, not the dialog under it.
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== "Escape") return;
    event.stopPropagation();
    event.preventDefault();
    props.onClose();
  };
  return (
    <div className="vq-msizes__large" role="dialog" aria-label={props.name} onKeyDown={onKeyDown}>
      <div className="vq-msizes__large-head">
        <h3 className="vq-msizes__name">{props.name}</h3>
        <Button ref={close} size="sm" icon="x" onClick={props.onClose}>
          {t("sizes.large.close")}
        </Button>
      </div>
      <ChartPicture pattern={props.pattern} className="vq-msizes__large-canvas" />
    </div>
  );
}
