// "Make it yours": the buyer's own words and dates for the chart's fill-in
// texts, previewed on the chart as they are typed and put on it in one step.
import { useEffect, useMemo, type ReactNode } from "react";
import { daysInMonth } from "../../lettering";
import { accessCanEdit } from "../gateway/editability";
import { monthNames, type PlaceholderField, type PlaceholderFit } from "../helpers";
import { useEditor } from "../view-kit/context";
import { useDocumentRevision, useUiState } from "../view-kit/use-store";
import { formFits, formKey, setDate, setForm, startDate, typeWords, typeYear, YEARS } from "./make-it-yours-form";
import { fillPlaceholderFields, placeholderFields, previewPlaceholders, showPlaceholders } from "./placeholders";

function Hints({ field, fit }: { readonly field: PlaceholderField; readonly fit: PlaceholderFit | null }) {
  const { core } = useEditor();
  const t = core.t;
  const cellsPlural = t(`noun.cellsPlural.${core.pattern.craft}`);
  const hints: { key: string; text: string; warn: boolean }[] = [];
  if (field.spec.kind === "words" && field.spec.maxLetters !== undefined)
    hints.push({ key: "upTo", text: t("makeItYours.upTo", { count: field.spec.maxLetters }), warn: false });
  if (field.font.state === "missing")
    hints.push({ key: "missingFont", text: t("makeItYours.fontMissing"), warn: false });
  if (field.font.state === "loading") hints.push({ key: "loading", text: t("makeItYours.fontLoading"), warn: false });
  if (fit?.fit) {
    const words = fit.words;
    if (fit.fit.ok && fit.fit.shrunk)
      hints.push({
        key: "shrunk",
        text: t("makeItYours.shrunk", { words, size: fit.size, cellsPlural, was: fit.designerSize }),
        warn: true,
      });
    if (!fit.fit.ok)
      hints.push({ key: "tooBig", text: t("makeItYours.tooBig", { words, count: fit.fit.maxLetters }), warn: true });
    if (fit.missing.length > 0)
      hints.push({ key: "missing", text: t("makeItYours.missing", { chars: fit.missing.join("") }), warn: true });
  }
  return (
    <>
      {hints.map((h) => (
        <p key={h.key} className={h.warn ? "vqe-fill-warning" : "vqe-fill-hint"} role={h.warn ? "alert" : undefined}>
          {h.text}
        </p>
      ))}
    </>
  );
}

function DateField({ field, disabled }: { readonly field: PlaceholderField; readonly disabled: boolean }) {
  const { core } = useEditor();
  const t = core.t;
  const names = monthNames(t);
  const date = core.ui.makeItYours.dates[field.id] ?? startDate(field, names);
  const set = (patch: Parameters<typeof setDate>[3]) => setDate(core, field, names, patch);
  const days = daysInMonth(date.year, date.month);
  return (
    <fieldset className="vqe-fill-date" disabled={disabled}>
      <legend>{field.spec.label}</legend>
      <label>
        <span>{t("makeItYours.month")}</span>
        <select value={date.month} onChange={(e) => set({ month: Number(e.target.value) })}>
          {names.map((name, i) => (
            <option key={name} value={i + 1}>
              {name}
            </option>
          ))}
        </select>
      </label>
      <label>
        <span>{t("makeItYours.day")}</span>
        <select value={date.day} onChange={(e) => set({ day: Number(e.target.value) })}>
          {Array.from({ length: days }, (_, i) => (
            <option key={i + 1} value={i + 1}>
              {i + 1}
            </option>
          ))}
        </select>
      </label>
      <label>
        <span>{t("makeItYours.year")}</span>
        <input
          type="number"
          min={YEARS.min}
          max={YEARS.max}
          // Uncontrolled: typed digit by digit, the year passes through numbers outside the range.
          key={core.ui.makeItYours.dates[field.id] ? field.id : `${field.id}-start`}
          defaultValue={date.year}
          onChange={(e) => typeYear(core, field, names, e.target.value)}
        />
      </label>
    </fieldset>
  );
}

function WordsField({ field, disabled }: { readonly field: PlaceholderField; readonly disabled: boolean }) {
  const { core } = useEditor();
  return (
    <label className="vqe-fill-words">
      <span className="vqe-opt-label">{field.spec.label}</span>
      <input
        type="text"
        disabled={disabled}
        placeholder={field.spec.sample}
        value={core.ui.makeItYours.words[field.id] ?? ""}
        onChange={(e) => typeWords(core, field, e.target.value)}
      />
    </label>
  );
}

/** The panel, for a chart with visible fill-in texts; nothing otherwise. */
export function MakeItYours(): ReactNode {
  const { core } = useEditor();
  const ui = useUiState(core);
  const revision = useDocumentRevision(core.doc);
  const t = core.t;
  const names = monthNames(t);
  // eslint-disable-next-line react-hooks/exhaustive-deps -- the fields follow the chart's revision
  const fields = useMemo(() => placeholderFields(core), [core, revision]);
  const key = formKey(core, fields, names);
  const fits = useMemo(() => formFits(fields, key), [fields, key]);
  const fills = fits.flatMap((fit) => (fit?.fill ? [fit.fill] : []));
  const personalised = fields.every((f) => f.words !== f.spec.sample);
  const open = fields.length > 0 && (ui.makeItYours.open ?? !personalised);
  useEffect(() => {
    previewPlaceholders(core, open ? fills : []);
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the fills follow the fits
  }, [core, open, fits]);
  useEffect(() => () => core.setPreviewCells(null, "placeholders"), [core]);
  if (fields.length === 0) return null;
  const viewMode = !accessCanEdit(core);
  if (!open) {
    return (
      <section className="vqe-make-it-yours" aria-label={t("makeItYours.title")} data-folded="true">
        <p>{t("makeItYours.folded", { words: fields.map((f) => f.words).join(", ") })}</p>
        <button type="button" onClick={() => setForm(core, { open: true })}>
          {t("makeItYours.change")}
        </button>
      </section>
    );
  }
  return (
    <section className="vqe-make-it-yours" aria-label={t("makeItYours.title")}>
      <h3>{t("makeItYours.title")}</h3>
      <p>{t("makeItYours.lede")}</p>
      {viewMode ? <p>{t("makeItYours.viewMode")}</p> : null}
      {fields.map((field, i) => (
        <div key={field.id} className="vqe-fill-field">
          {field.spec.kind === "date" ? (
            <DateField field={field} disabled={viewMode} />
          ) : (
            <WordsField field={field} disabled={viewMode} />
          )}
          <Hints field={field} fit={fits[i]} />
        </div>
      ))}
      <div className="vqe-fill-actions">
        <button type="button" onClick={() => showPlaceholders(core)}>
          {t("makeItYours.showMe")}
        </button>
        <button
          type="button"
          className="vqe-primary"
          disabled={viewMode || fills.length === 0}
          onClick={() => {
            if (fillPlaceholderFields(core, fills)) setForm(core, { words: {}, dates: {}, open: false });
          }}
        >
          {t("makeItYours.apply")}
        </button>
      </div>
    </section>
  );
}
