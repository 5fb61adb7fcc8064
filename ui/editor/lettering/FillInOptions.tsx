// The More tab's fill-in options (advanced mode): whether the buyer fills
// this text in, what to ask for, words or a date with its layout, the
// longest words and what happens past them.
import type { LetteringPlaceholder } from "../../document";
import { cutToLetters, DATE_LAYOUTS, formatDate, LONG_SAMPLE } from "../../lettering";
import { monthNames } from "../helpers";
import { useEditor } from "../view-kit/context";
import { useUiState } from "../view-kit/use-store";
import { Choice, Switch } from "../view-kit/option-rows";
import type { EditorCore } from "../core/core";
import { updateTextSpec } from "./draft";
import { NumberRow } from "./NumberRow";
import { setPlaceholderSpec } from "./placeholders";

/** The date the options show a layout with: 14 March 2026. */
const SAMPLE_DATE = { year: 2026, month: 3, day: 14 };
const MAX_LABEL = 120;

/** Switches the fill-in on (asking for a baby's name, up to 10 letters, smaller when longer) or off. */
function toggle(core: EditorCore, on: boolean): void {
  const t = core.t;
  setPlaceholderSpec(
    core,
    on
      ? {
          label: t("placeholder.defaultLabel"),
          kind: "words",
          sample: core.ui.textSpec.text.slice(0, 500),
          maxLetters: 10,
          overflow: "shrink",
        }
      : null,
  );
}

/** A date layout chosen: the words become the sample date written in it. */
function chooseLayout(core: EditorCore, spec: LetteringPlaceholder, layout: string): void {
  const words = formatDate(SAMPLE_DATE, layout, monthNames(core.t));
  updateTextSpec(core, { text: words }, { record: true });
  setPlaceholderSpec(core, { ...spec, kind: "date", dateFormat: layout, sample: words });
}

/** "Try a long one": the long sample, cut to the longest words allowed, into the words. */
export function tryLongPlaceholder(core: EditorCore): void {
  const spec = core.ui.placeholderSpec;
  const sample = core.t("placeholder.tryLong.sample") || LONG_SAMPLE;
  updateTextSpec(core, { text: spec ? cutToLetters(spec, sample) : sample }, { record: true });
}

export function FillInOptions() {
  const { core } = useEditor();
  const ui = useUiState(core);
  const spec = ui.placeholderSpec;
  const t = core.t;
  const names = monthNames(t);
  const change = (patch: Partial<LetteringPlaceholder>) => spec && setPlaceholderSpec(core, { ...spec, ...patch });
  return (
    <div className="vqe-fill-in" role="group" aria-label={t("placeholder.toggle")}>
      <Switch label={t("placeholder.toggle")} on={spec !== null} onChange={() => toggle(core, spec === null)} />
      {spec ? (
        <>
          <label className="vqe-opt-row">
            <span className="vqe-opt-label">{t("placeholder.label")}</span>
            <input
              type="text"
              maxLength={MAX_LABEL}
              defaultValue={spec.label}
              key={spec.label}
              onBlur={(e) => {
                const label = e.target.value.trim().slice(0, MAX_LABEL);
                if (label !== "" && label !== spec.label) change({ label });
              }}
            />
          </label>
          <Choice<"words" | "date">
            label={t("placeholder.kind")}
            value={spec.kind}
            options={[
              ["words", t("placeholder.kind.words")],
              ["date", t("placeholder.kind.date")],
            ]}
            onChange={(kind) =>
              kind === "date" ? chooseLayout(core, spec, spec.dateFormat ?? DATE_LAYOUTS[0]) : change({ kind })
            }
          />
          {spec.kind === "date" ? (
            <label className="vqe-opt-row">
              <span className="vqe-opt-label">{t("placeholder.layout")}</span>
              <select
                value={spec.dateFormat ?? DATE_LAYOUTS[0]}
                onChange={(e) => chooseLayout(core, spec, e.target.value)}
              >
                {DATE_LAYOUTS.map((layout) => (
                  <option key={layout} value={layout}>
                    {formatDate(SAMPLE_DATE, layout, names)}
                  </option>
                ))}
              </select>
            </label>
          ) : (
            <>
              <NumberRow
                label={t("placeholder.longest")}
                value={spec.maxLetters ?? 10}
                min={1}
                max={40}
                unit={t("placeholder.letters")}
                onChange={(v) => change({ maxLetters: Math.round(v) })}
              />
              <Choice<"shrink" | "stop">
                label={t("placeholder.overflow")}
                value={spec.overflow}
                options={[
                  ["shrink", t("placeholder.overflow.shrink")],
                  ["stop", t("placeholder.overflow.stop", { n: spec.maxLetters ?? 10 })],
                ]}
                onChange={(overflow) => change({ overflow })}
              />
              <button type="button" onClick={() => tryLongPlaceholder(core)}>
                {t("placeholder.tryLong")}
              </button>
            </>
          )}
        </>
      ) : null}
    </div>
  );
}
